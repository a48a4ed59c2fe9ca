#include "UserGuideWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString GuideHeading = QStringLiteral("## Guia do usuário\n");
const QString WindowsHeading = QStringLiteral("### Windows\n");

} // namespace

QString userGuideSection(const QString& markdown)
{
    const qsizetype start = markdown.indexOf(GuideHeading);
    if (start < 0)
        return {};
    const qsizetype end = markdown.indexOf(QStringLiteral("\n## "), start + GuideHeading.size());
    return markdown.mid(start, end < 0 ? -1 : end + 1 - start);
}

QString windowsSectionFirst(const QString& guide)
{
    const QString subsection = QStringLiteral("\n### ");
    const qsizetype start = guide.indexOf(u'\n' + WindowsHeading);
    if (start < 0)
        return guide;
    const qsizetype from = start + 1;
    const qsizetype next = guide.indexOf(subsection, from);
    const qsizetype to = next < 0 ? guide.size() : next + 1;
    QString section = guide.mid(from, to - from);
    if (!section.endsWith(u'\n'))
        section += u'\n';
    QString rest = guide;
    rest.remove(from, to - from);
    // Before the first section, below whatever the guide says before its sections.
    const qsizetype first = rest.indexOf(subsection);
    return rest.insert(first < 0 ? rest.size() : first + 1, section);
}

UserGuideWindow::UserGuideWindow(QWidget* parent)
    : QDialog(parent), browser_(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Guia do usuário"));
    resize(820, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);

    QFile readme(QStringLiteral(":/guide/README.md"));
    readme.open(QIODevice::ReadOnly);
    // The pictures' paths in the README are relative to its folder, which the browser would
    // look for in the working folder.
    QString guide = userGuideSection(QString::fromUtf8(readme.readAll()));
    guide.replace(QStringLiteral("](docs/images/"), QStringLiteral("](qrc:/guide/docs/images/"));
#ifdef Q_OS_WIN
    guide = windowsSectionFirst(guide);
#endif
    browser_->setMarkdown(guide);
}

#include "UserGuideWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString WindowsHeading = QStringLiteral("## Windows\n");

} // namespace

QString windowsSectionFirst(const QString& guide)
{
    const QString subsection = QStringLiteral("\n## ");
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

UserGuideWindow::UserGuideWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Guia do usuário"));
    resize(820, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser(this);
    layout->addWidget(browser);

    QFile file(QStringLiteral(":/guide/guia.md"));
    file.open(QIODevice::ReadOnly);
    QString guide = QString::fromUtf8(file.readAll());
#ifdef Q_OS_WIN
    guide = windowsSectionFirst(guide);
#endif
    // The guide's pictures and its link to the English guide are relative to its own folder.
    browser->setSearchPaths({QStringLiteral(":/guide")});
    browser->setMarkdown(guide);
}

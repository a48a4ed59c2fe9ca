#include "UserGuideWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString GuideHeading = QStringLiteral("## Guia do usuário\n");

} // namespace

QString userGuideSection(const QString& markdown)
{
    const qsizetype start = markdown.indexOf(GuideHeading);
    if (start < 0)
        return {};
    const qsizetype end = markdown.indexOf(QStringLiteral("\n## "), start + GuideHeading.size());
    return markdown.mid(start, end < 0 ? -1 : end + 1 - start);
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
    browser_->setMarkdown(guide);
}

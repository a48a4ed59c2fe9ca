#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// The user guide in a window of its own: the README's Portuguese guide with its pictures, built
// into the program so that it is there on a laptop without a network; on Windows it opens at
// the Windows section. Esc closes it.
class UserGuideWindow : public QDialog {
public:
    explicit UserGuideWindow(QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

// The part of a Markdown text under the heading "## Guia do usuário", up to the next heading of
// that level; empty when there is no such heading.
QString userGuideSection(const QString& markdown);

// The guide with its "### Windows" section moved to the top, right under the guide's own
// heading, for the Windows build: its user starts there, and the Linux sections follow. The
// guide as it is when it has no such section.
QString windowsSectionFirst(const QString& guide);

#pragma once

#include <QDialog>
#include <QString>

// The user guide in a window of its own: the Portuguese guide (docs/guia.md) with its pictures,
// built into the program so that it is there on a laptop without a network; on Windows it opens
// at the Windows section. Esc closes it.
class UserGuideWindow : public QDialog {
public:
    explicit UserGuideWindow(QWidget* parent = nullptr);
};

// The guide with its "## Windows" section moved before its first section, for the Windows
// build: its user starts there, and the Linux sections follow. The guide as it is when it has no
// such section.
QString windowsSectionFirst(const QString& guide);

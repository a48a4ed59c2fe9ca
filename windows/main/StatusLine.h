#pragma once

#include <QStatusBar>

class QLabel;

// The main window's status line. Each kind of note has an area of its own on the right, so
// that notes of different sources never overwrite each other; a new one is another label
// added the same way.
class StatusLine : public QStatusBar {
public:
    explicit StatusLine(QWidget* parent = nullptr);

    // The value log's note, "file · N linhas" while it records; empty hides it.
    void setLogNote(const QString& note);
    QString logNote() const;

private:
    QLabel* logNote_;
};

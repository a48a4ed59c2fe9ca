#include "StatusLine.h"

#include <QLabel>

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent), logNote_(new QLabel)
{
    setSizeGripEnabled(false); // the window has a fixed size
    addPermanentWidget(logNote_);
    logNote_->hide();
}

void StatusLine::setLogNote(const QString& note)
{
    logNote_->setText(note);
    logNote_->setVisible(!note.isEmpty());
}

QString StatusLine::logNote() const
{
    return logNote_->text();
}

#include "StatusLine.h"

#include <QLabel>

namespace {

QLabel* addArea(QStatusBar& line)
{
    auto* area = new QLabel;
    area->setTextFormat(Qt::PlainText);
    area->hide();
    line.addPermanentWidget(area);
    return area;
}

void setNote(QLabel& area, const QString& note)
{
    area.setText(note);
    area.setVisible(!note.isEmpty());
}

} // namespace

StatusLine::StatusLine(QWidget* parent)
    : QStatusBar(parent), connection_(addArea(*this)), state_(addArea(*this)),
      lastRead_(addArea(*this)), backupNote_(addArea(*this)), logNote_(addArea(*this)),
      activity_(new QLabel)
{
    // On the left, where the eye looks for what is going on now.
    activity_->setTextFormat(Qt::PlainText);
    activity_->hide();
    addWidget(activity_, 1);
    setSizeGripEnabled(false); // the window has a fixed size
}

void StatusLine::setConnection(const QString& note)
{
    setNote(*connection_, note);
}

void StatusLine::setState(const QString& note)
{
    setNote(*state_, note);
}

void StatusLine::setLastRead(const QString& note)
{
    setNote(*lastRead_, note);
}

void StatusLine::setBackupNote(const QString& note)
{
    setNote(*backupNote_, note);
}

void StatusLine::setLogNote(const QString& note)
{
    setNote(*logNote_, note);
}

void StatusLine::setActivity(const QString& note)
{
    setNote(*activity_, note);
}

QString StatusLine::activity() const
{
    return activity_->text();
}

QString StatusLine::connection() const
{
    return connection_->text();
}

QString StatusLine::state() const
{
    return state_->text();
}

QString StatusLine::lastRead() const
{
    return lastRead_->text();
}

QString StatusLine::backupNote() const
{
    return backupNote_->text();
}

QString StatusLine::logNote() const
{
    return logNote_->text();
}

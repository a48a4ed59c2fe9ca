#include "StatusLine.h"

#include "PlainText.h"

#include <QLabel>
#include <QPainter>

namespace {

// The area of a note that names a file. When the notes together are wider than the window (its
// width is fixed), its text is cut short with an ellipsis, never drawn over its neighbour's or
// past the window's edge; the whole note is its tooltip.
class FileNoteArea : public QLabel {
public:
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("Backup…")),
                QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.drawText(area, int(alignment()),
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

QLabel* addArea(QStatusBar& line, QLabel* area = new QLabel)
{
    area->setTextFormat(Qt::PlainText);
    area->hide();
    line.addPermanentWidget(area);
    return area;
}

void setNote(QLabel& area, const QString& note)
{
    area.setText(note);
    area.setToolTip(shell::plainToolTip(note));
    area.setVisible(!note.isEmpty());
}

} // namespace

StatusLine::StatusLine(QWidget* parent)
    : QStatusBar(parent), connection_(addArea(*this)), state_(addArea(*this)),
      lastRead_(addArea(*this)), backupNote_(addArea(*this, new FileNoteArea)),
      logNote_(addArea(*this, new FileNoteArea)), activity_(new QLabel)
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

#include "ValueLog.h"

#include "LiveValueFeed.h"
#include "ValueLogFormat.h"

#include <QFileInfo>

ValueLog::ValueLog(LiveValueFeed& feed) : feed_(feed)
{
    connect(&feed, &LiveValueFeed::readArrived, this, &ValueLog::record);
}

ValueLog::~ValueLog() = default;

std::optional<QString> ValueLog::start(const QString& path)
{
    stop();
    // Opening a FIFO for writing would block until a reader comes; a device is no log.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("\"%1\" não é um arquivo comum.").arg(path);
    file_.setFileName(path);
    // Unbuffered: every write goes straight to the system.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return file_.errorString();
    start_ = feed_.now();
    rows_ = 0;
    if (!writeLine(valueLogHeader())) {
        const QString reason = file_.errorString();
        stop();
        return reason;
    }
    return std::nullopt;
}

void ValueLog::stop()
{
    file_.close();
}

void ValueLog::record(const LiveRead& read)
{
    if (!recording())
        return;
    if (!writeLine(valueLogRow(read, start_))) {
        const QString reason = file_.errorString();
        stop();
        Q_EMIT failed(reason);
        return;
    }
    Q_EMIT rowWritten(++rows_);
}

bool ValueLog::writeLine(const QString& line)
{
    const QByteArray bytes = (line + u'\n').toUtf8();
    const qint64 before = file_.pos();
    if (file_.write(bytes) == bytes.size())
        return true;
    file_.resize(before); // drops a row cut short, so the file ends with a whole row
    return false;
}

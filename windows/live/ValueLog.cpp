#include "ValueLog.h"

#include "LiveValueFeed.h"

#include "NumberText.h"

#include "RegularFile.h"

ValueLog::ValueLog(LiveValueFeed& feed) : feed_(feed)
{
    connect(&feed, &LiveValueFeed::readArrived, this, &ValueLog::record);
}

ValueLog::~ValueLog() = default;

std::optional<QString> ValueLog::start(const QString& path)
{
    stop();
    // Never a FIFO, whose open would block until a reader comes, nor a device; unbuffered, so
    // that every write goes straight to the system.
    std::variant<std::unique_ptr<QFile>, QString> opened = openRegularFileForWriting(path);
    if (auto* reason = std::get_if<QString>(&opened))
        return *reason;
    file_ = std::move(std::get<std::unique_ptr<QFile>>(opened));
    path_ = path;
    start_ = feed_.now();
    rows_ = 0;
    form_ = valueLogFormFor(userDecimalPoint());
    if (!writeLine(valueLogHeader(form_))) {
        const QString reason = file_->errorString();
        stop();
        return reason;
    }
    return std::nullopt;
}

void ValueLog::stop()
{
    file_.reset();
}

void ValueLog::record(const LiveRead& read)
{
    if (!recording())
        return;
    if (!writeLine(valueLogRow(read, start_, form_))) {
        const QString reason = file_->errorString();
        stop();
        Q_EMIT failed(reason);
        return;
    }
    Q_EMIT rowWritten(++rows_);
}

bool ValueLog::writeLine(const QString& line)
{
    const QByteArray bytes = (line + u'\n').toUtf8();
    const qint64 before = file_->pos();
    if (file_->write(bytes) == bytes.size())
        return true;
    file_->resize(before); // drops a row cut short, so the file ends with a whole row
    return false;
}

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
    if (std::optional<QString> reason = writeLine(valueLogHeader(form_))) {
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
    if (const std::optional<QString> reason = writeLine(valueLogRow(read, start_, form_))) {
        stop();
        Q_EMIT failed(*reason);
        return;
    }
    Q_EMIT rowWritten(++rows_);
}

std::optional<QString> ValueLog::writeLine(const QString& line)
{
    const QByteArray bytes = (line + u'\n').toUtf8();
    const qint64 before = file_->pos();
    // A write cut short (the disk filled up in the middle of it) sets no error: the rest is
    // written again, and that write's failure carries the system's reason.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = file_->write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            const QString reason = file_->errorString(); // before the resize, which clears it
            file_->resize(before); // drops a row cut short, so the file ends with a whole row
            return reason;
        }
        written += step;
    }
    return std::nullopt;
}

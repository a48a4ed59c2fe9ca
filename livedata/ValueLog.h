#pragma once

#include "LiveRead.h"
#include "ValueLogFormat.h"

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class LiveValueFeed;

// What the file dialogs offer for value logs, to record one or to replay it.
inline const QString ValueLogFileFilter =
    QStringLiteral("Registro de valores (*.csv);;Todos os arquivos (*)");

// Records every live read of the feed as a row of a CSV file (ValueLogFormat.h), in the form
// that the user's decimal separator at its start calls for. Each row goes to the system as soon
// as it is formed, so a crash or a pulled cable loses at most the row being written; a row that
// cannot be written ends the log with what was written before it.
class ValueLog : public QObject {
    Q_OBJECT

public:
    explicit ValueLog(LiveValueFeed& feed);
    ~ValueLog() override;

    // Starts a new log in path, replacing its contents; a link to a regular file is written
    // through. nullopt when recording, else why not (a name that is no regular file or leads to
    // none, a file that cannot be created or written).
    std::optional<QString> start(const QString& path);
    void stop();

    bool recording() const { return file_ != nullptr; }
    QString fileName() const { return path_; }
    qint64 rows() const { return rows_; }

Q_SIGNALS:
    void rowWritten(qint64 rows);
    // The log ended because a row could not be written; what was written stays.
    void failed(const QString& reason);

private:
    void record(const LiveRead& read);
    // Writes line and its end; nullopt when written whole, else the system's reason.
    std::optional<QString> writeLine(const QString& line);

    std::unique_ptr<QFile> file_;
    QString path_;
    QDateTime start_;
    ValueLogForm form_ = ValueLogForm::PointDecimals;
    qint64 rows_ = 0;
    LiveValueFeed& feed_;
};

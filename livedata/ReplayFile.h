#pragma once

#include "ReplayRows.h"
#include "ValueLogFormat.h"

#include <QFile>
#include <QFuture>
#include <QString>

#include <memory>
#include <variant>

// A saved value log opened for a replay, past its header, with the form the header told.
struct OpenedLog {
    std::unique_ptr<QFile> file;
    ValueLogForm form;
};

// The log at path opened, or the message that names why it cannot be: missing, not a regular
// file, larger than LargestLog, unreadable, or no value log.
inline constexpr qint64 LargestLog = 100 * 1024 * 1024;
std::variant<OpenedLog, QString> openValueLog(const QString& path);

// What reading a log's rows ended with: the rows, how many were skipped, and why the reading
// stopped short (empty when it did not).
struct LoadedLog {
    ReplayRows rows;
    int skippedRows = 0;
    QString problem;
};

// Reads the rows of a log opened by openValueLog on a worker thread. Its progress counts the
// bytes read; cancelled, it stops at the next piece and gives no result.
QFuture<std::shared_ptr<const LoadedLog>> loadValueLog(OpenedLog opened);

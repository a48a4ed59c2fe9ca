#pragma once

#include "ValueLogFormat.h"

#include <QString>

#include <variant>

// A saved value log read whole for a replay, or the message that names why it cannot be:
// missing, not a regular file, larger than LargestLog, unreadable, or no value log at all.
inline constexpr qint64 LargestLog = 100 * 1024 * 1024;
std::variant<ValueLogContents, QString> readValueLog(const QString& path);

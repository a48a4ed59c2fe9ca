#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writes bytes to path so that path holds either its old content or all of bytes, never a part:
// into a new file beside it, every write checked, the data on disk before that file is renamed
// over path. On failure path is untouched, the new file removed, and the system's reason
// returned; nullopt on success. One implementation per platform.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

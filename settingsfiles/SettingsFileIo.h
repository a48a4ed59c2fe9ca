#pragma once

#include "SettingsFile.h"

#include <QChar>
#include <QString>

#include <optional>

// Settings files on disk.

// Reads and parses the file at path, its values unchecked (see refuseOutOfRange). Anything but a
// regular file is refused before it is opened, so that a FIFO cannot block the caller and a serial
// device is not opened; at most SettingsFileSizeLimit bytes are read.
SettingsFileReading loadSettingsFile(const QString& path);

// Writes the file atomically (writeFileAtomically): the old file, if any, stays whole until the
// new one is complete on disk. The system's reason when it could not be written, nullopt on
// success.
std::optional<QString> saveSettingsFile(const QString& path, const SettingsFileContent& content,
                                        QChar decimalPoint);

// The message for a file that could not be opened, naming it and the problem.
QString openFailureMessage(const QString& path, const SettingsFileProblem& problem);

// The message for a file that could not be saved, naming it and the reason.
QString saveFailureMessage(const QString& path, const QString& reason);

#pragma once

#include "SettingsFile.h"

#include <QFile>
#include <QString>

#include <memory>
#include <variant>

// path opened for reading if it names a regular file, or the problem that kept it shut. What is
// no regular file is refused before it is opened, so that a FIFO cannot block the caller and a
// serial device is not opened (opening one moves its DTR line, which resets many devices); the
// open file is checked again, should the name have changed hands in between. One
// implementation per platform.
std::variant<std::unique_ptr<QFile>, SettingsFileProblem> openRegularFile(const QString& path);

inline SettingsFileProblem unreadableFile(const QString& reason)
{
    return {SettingsFileProblem::Kind::Unreadable,
            QStringLiteral("não pôde ser lido: %1.").arg(reason)};
}

inline SettingsFileProblem notRegularFile()
{
    return {SettingsFileProblem::Kind::NotRegularFile,
            QStringLiteral("não é um arquivo comum (é uma pasta, um pipe ou um dispositivo).")};
}

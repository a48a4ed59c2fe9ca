#pragma once

#include "SettingsFile.h"

#include <QDir>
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

// Where a write to path lands: the regular file that path names or leads to through symbolic
// links (path itself when it is no link), or the name a new file takes when path names nothing
// yet. A folder, a device, a FIFO or a socket, directly or through links, is refused, so that no
// save replaces or opens one; so is a link that leads to nothing, whose missing file (an
// unplugged drive, a moved folder) a new one elsewhere would only hide.
struct WriteTarget {
    QString path;    // empty when refused
    QString refusal; // why path may not be written, a sentence without the name; empty when it may
};
WriteTarget writeTarget(const QString& path);

// path opened for writing, emptied, where writeTarget allows it: a link is written through and
// kept. The open file is checked again, should the name have changed hands in between. Why not,
// otherwise: the refusal or the system's reason.
std::variant<std::unique_ptr<QFile>, QString> openRegularFileForWriting(const QString& path);

inline SettingsFileProblem unreadableFile(const QString& reason)
{
    return {SettingsFileProblem::Kind::Unreadable,
            QStringLiteral("não pôde ser lido: %1.").arg(reason)};
}

inline QString notRegularTarget()
{
    return QStringLiteral("Não é um arquivo comum (é uma pasta, um pipe ou um dispositivo)");
}

inline QString linkToNoRegularFile(const QString& target)
{
    return QStringLiteral("É um link simbólico para \"%1\", que não é um arquivo comum (é uma "
                          "pasta, um pipe ou um dispositivo)")
        .arg(QDir::toNativeSeparators(target));
}

inline QString linkToNothing()
{
    return QStringLiteral("É um link simbólico para um arquivo que não existe");
}

inline SettingsFileProblem notRegularFile()
{
    return {SettingsFileProblem::Kind::NotRegularFile,
            QStringLiteral("não é um arquivo comum (é uma pasta, um pipe ou um dispositivo).")};
}

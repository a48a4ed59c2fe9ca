/*
 * Reads a value log whole into memory and parses it, or returns the message for the first check
 * that fails.
 */
#include "ReplayFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::variant<ValueLogContents, QString> readValueLog(const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("\"%1\" não foi encontrado.").arg(name);
    // Checked before opening: reading a FIFO or a device could block or never end.
    if (!info.isFile())
        return QStringLiteral("\"%1\" não é um arquivo comum.").arg(name);
    // A file of exactly 100 MiB still passes.
    if (info.size() > LargestLog)
        return QStringLiteral("\"%1\" tem mais de 100 MiB: não é um registro de valores.")
            .arg(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Erro ao abrir \"%1\": %2").arg(name, file.errorString());
    // The read has its own limit, 104 857 601 bytes, because the file may grow after its size was
    // checked.
    std::optional<ValueLogContents> contents = parseValueLog(file.read(LargestLog + 1));
    if (!contents)
        return QStringLiteral("\"%1\" não é um registro de valores do Zelvo.").arg(name);
    return std::move(*contents);
}

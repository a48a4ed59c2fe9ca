/*
 * Connects the settings format to the disk: loading opens a checked regular file, reads a bounded
 * number of bytes and parses them, and saving hands the finished text to the atomic writer. The
 * message functions wrap a failure's reason for the user.
 */
#include "SettingsFileIo.h"

#include "AtomicFile.h"
#include "RegularFile.h"

#include <QDir>

SettingsFileReading loadSettingsFile(const QString& path)
{
    std::variant<std::unique_ptr<QFile>, SettingsFileProblem> opened = openRegularFile(path);
    if (auto* problem = std::get_if<SettingsFileProblem>(&opened))
        return *problem;
    QFile& file = *std::get<std::unique_ptr<QFile>>(opened);
    // The one byte beyond the limit lets parseSettingsFile tell a file that is too large from one
    // of exactly the limit, without reading the rest.
    const QByteArray bytes = file.read(SettingsFileSizeLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadableFile(file.errorString());
    return parseSettingsFile(bytes);
}

std::optional<QString> saveSettingsFile(const QString& path, const SettingsFileContent& content,
                                        QChar decimalPoint)
{
    return writeFileAtomically(path, writeSettingsFile(content, decimalPoint));
}

QString openFailureMessage(const QString& path, const SettingsFileProblem& problem)
{
    return QStringLiteral("O arquivo \"%1\" %2\n\nNenhum valor da tela foi alterado.")
        .arg(QDir::toNativeSeparators(path), problem.reason);
}

QString saveFailureMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Não foi possível salvar o arquivo \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

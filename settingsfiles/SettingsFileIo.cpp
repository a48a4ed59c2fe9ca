#include "SettingsFileIo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = SettingsFileProblem::Kind;

SettingsFileProblem unreadable(int error)
{
    return {
        Kind::Unreadable,
        QStringLiteral("não pôde ser lido: %1.").arg(QString::fromLocal8Bit(std::strerror(error)))};
}

SettingsFileProblem notRegular()
{
    return {Kind::NotRegularFile,
            QStringLiteral("não é um arquivo comum (é uma pasta, um pipe ou um dispositivo).")};
}

} // namespace

SettingsFileReading loadSettingsFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return unreadable(errno);
    if (!S_ISREG(status.st_mode))
        return notRegular();

    // Non-blocking, and checked again once open, should the name have changed hands since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return unreadable(errno);
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return notRegular();
    }
    const QByteArray bytes = file.read(SettingsFileSizeLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return SettingsFileProblem{
            Kind::Unreadable, QStringLiteral("não pôde ser lido: %1.").arg(file.errorString())};
    return parseSettingsFile(bytes);
}

std::optional<QString> saveSettingsFile(const QString& path, const SettingsFileContent& content,
                                        QChar decimalPoint)
{
    QSaveFile file(path);
    const QByteArray text = writeSettingsFile(content, decimalPoint);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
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

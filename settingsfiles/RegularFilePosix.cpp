#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SettingsFileProblem unreadable(int error)
{
    return unreadableFile(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

std::variant<std::unique_ptr<QFile>, SettingsFileProblem> openRegularFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return unreadable(errno);
    if (!S_ISREG(status.st_mode))
        return notRegularFile();

    // Non-blocking, should a FIFO have taken the name since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return unreadable(errno);
    auto file = std::make_unique<QFile>();
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return notRegularFile();
    }
    return file;
}

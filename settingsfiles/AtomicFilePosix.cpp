#include "AtomicFile.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// A new file beside target, hidden and named at random, created for writing; its descriptor
// and name, or -1 with errno set.
std::pair<int, QByteArray> createBeside(const QString& target)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = QFile::encodeName(info.dir().filePath(
            QStringLiteral(".%1.%2")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'))));
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return {fd, name};
    }
    return {-1, {}};
}

// Whether something else than a regular file has taken name since it was checked.
bool takenByAnother(const QByteArray& name)
{
    struct stat status {};
    return ::lstat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

// Makes the rename itself last; a file system that cannot sync a folder loses nothing by it.
void syncFolder(const QString& target)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    // Through links to the file they lead to, which is replaced while they stay.
    const WriteTarget checked = writeTarget(path);
    if (!checked.refusal.isEmpty())
        return checked.refusal;
    const QByteArray target = QFile::encodeName(checked.path);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;

    const auto [fd, temporary] = createBeside(checked.path);
    if (fd < 0)
        return systemReason(errno);
    // The old file's permissions carry over; a file system without them (FAT) keeps its own.
    if (replacing)
        ::fchmod(fd, old.st_mode & 07777);
    std::optional<QString> failure;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        failure = systemReason(errno);
    if (::close(fd) != 0 && !failure)
        failure = systemReason(errno);
    if (!failure && takenByAnother(target))
        failure = notRegularTarget();
    if (!failure && ::rename(temporary.constData(), target.constData()) != 0)
        failure = systemReason(errno);
    if (failure)
        ::unlink(temporary.constData());
    else
        syncFolder(checked.path);
    return failure;
}

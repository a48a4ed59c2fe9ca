/*
 * Opens files for reading or writing on POSIX systems and finds where a write to a path lands,
 * letting only regular files through. Both opening functions check the name first and the open
 * descriptor afterwards, because the name may lead elsewhere by then. On success the descriptor
 * belongs to the returned QFile, which closes it.
 */
#include "RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

SettingsFileProblem unreadable(int error)
{
    return unreadableFile(systemReason(error));
}

WriteTarget refused(const QString& why)
{
    return {{}, why};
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
    // fstat describes the file that was opened, whatever the name leads to by now.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return notRegularFile();
    }
    return file;
}

WriteTarget writeTarget(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    // lstat looks at a link itself, so ENOENT here means that nothing bears the name and a new
    // file may take it; a link that leads nowhere gets past this and fails in realpath.
    if (::lstat(name.constData(), &status) != 0)
        return errno == ENOENT ? WriteTarget{path, {}} : refused(systemReason(errno));
    if (!S_ISLNK(status.st_mode))
        return S_ISREG(status.st_mode) ? WriteTarget{path, {}} : refused(notRegularTarget());

    // Given no buffer, realpath allocates the result, which must be freed after its last use, the
    // stat below.
    char* const resolved = ::realpath(name.constData(), nullptr);
    if (resolved == nullptr)
        return refused(errno == ENOENT ? linkToNothing() : systemReason(errno));
    const QString target = QFile::decodeName(resolved);
    const bool regular = ::stat(resolved, &status) == 0 && S_ISREG(status.st_mode);
    std::free(resolved);
    return regular ? WriteTarget{target, {}} : refused(linkToNoRegularFile(target));
}

std::variant<std::unique_ptr<QFile>, QString> openRegularFileForWriting(const QString& path)
{
    const WriteTarget target = writeTarget(path);
    if (!target.refusal.isEmpty())
        return target.refusal;
    // The target's own name, not followed should a link have taken it since; non-blocking and
    // never a controlling terminal, should a FIFO or a terminal have.
    const int fd =
        ::open(QFile::encodeName(target.path).constData(),
               O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return systemReason(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return notRegularTarget();
    }
    // Emptied only now that the file is known to be regular, which is why the open above does
    // without O_TRUNC.
    if (::ftruncate(fd, 0) != 0) {
        // Saved first, as close may change errno.
        const int error = errno;
        ::close(fd);
        return systemReason(error);
    }
    auto file = std::make_unique<QFile>();
    // Unbuffered, so that a failed write shows in the write call itself and not in a later flush.
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file->errorString();
    }
    return file;
}

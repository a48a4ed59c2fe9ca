/*
 * Opens files on Windows for reading and for writing, and refuses whatever is not a regular file
 * on disk. A path is judged by name and by file information before the open, and the open handle
 * is judged again, since the path may have come to mean something else in between. A write first
 * passes through writeTarget, which follows a link to the file behind it.
 */
#include "RegularFile.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>
#include <string>
#include <string_view>

#include <io.h>
#include <windows.h>

namespace {

// Device names (CON, NUL, COM5, also as C:\x\COM5 on older systems) and \\.\ paths (a pipe, a
// port) resolve to the device namespace.
bool namesADevice(const QString& path)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    wchar_t full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(name.c_str(), DWORD(std::size(full)), full, nullptr);
    // On success the length leaves out the terminating null; for a buffer too small it is the size
    // needed. With 4 * 260 = 1040 characters, a result of 1040 or more means that full holds no
    // usable path.
    if (length == 0 || length >= std::size(full))
        return false; // judged by the checks that follow
    const std::wstring_view resolved(full, length);
    return resolved.starts_with(L"\\\\.\\");
}

} // namespace

std::variant<std::unique_ptr<QFile>, SettingsFileProblem> openRegularFile(const QString& path)
{
    if (namesADevice(path))
        return notRegularFile();
    const QFileInfo info(path);
    if (!info.exists())
        return unreadableFile(QStringLiteral("o arquivo não existe"));
    // QFileInfo follows links, so a link to a regular file passes and a link to a folder is
    // refused.
    if (!info.isFile())
        return notRegularFile();

    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return unreadableFile(file->errorString());
    // The handle still belongs to file and must not be closed here; on a refusal the unique_ptr
    // closes it.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file->handle()));
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return notRegularFile();
    return file;
}

WriteTarget writeTarget(const QString& path)
{
    if (namesADevice(path))
        return {{}, notRegularTarget()};
    const QFileInfo info(path);
    if (info.isSymbolicLink()) {
        const QString target = info.canonicalFilePath(); // empty when it leads to nothing
        if (target.isEmpty())
            return {{}, linkToNothing()};
        if (namesADevice(target) || !QFileInfo(target).isFile())
            return {{}, linkToNoRegularFile(target)};
        return {target, {}};
    }
    // A path that does not exist yet passes, since the write is to create it.
    if (info.exists() && !info.isFile())
        return {{}, notRegularTarget()};
    return {path, {}};
}

std::variant<std::unique_ptr<QFile>, QString> openRegularFileForWriting(const QString& path)
{
    const WriteTarget target = writeTarget(path);
    if (!target.refusal.isEmpty())
        return target.refusal;
    auto file = std::make_unique<QFile>(target.path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return file->errorString();
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file->handle()));
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return notRegularTarget();
    return file;
}

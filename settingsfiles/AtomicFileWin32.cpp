/*
 * Replaces a file's content on Windows by way of a new file in the same folder. The write target
 * is resolved first; the bytes then go to a randomly named file, which is flushed, closed and
 * moved over the target. The first step that fails gives the reason returned, and the new file is
 * then deleted.
 */
#include "AtomicFile.h"

#include "RegularFile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtGlobal>

#include <algorithm>
#include <string>
#include <utility>

#include <windows.h>

namespace {

QString systemReason(DWORD error)
{
    return qt_error_string(static_cast<int>(error));
}

bool writeAll(HANDLE file, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // WriteFile takes a 32-bit length, so the bytes go in pieces of at most 1 MiB (1 << 20);
        // 2.5 MiB takes three calls when each writes its whole piece.
        const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr))
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// A new file beside target, named at random, created for writing; its handle and name, or
// INVALID_HANDLE_VALUE with the last error set.
std::pair<HANDLE, std::wstring> createBeside(const std::wstring& target)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::wstring name =
            target + QStringLiteral(".%1.tmp")
                         .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'))
                         .toStdWString();
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name already in use is worth another attempt; a different error, such as denied
        // access, would come back with the next name too.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return {file, name};
    }
    return {INVALID_HANDLE_VALUE, {}};
}

} // namespace

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    // Through links to the file they lead to, which is replaced while they stay.
    const WriteTarget checked = writeTarget(path);
    if (!checked.refusal.isEmpty())
        return checked.refusal;
    const std::wstring target = QDir::toNativeSeparators(checked.path).toStdWString();
    const auto [file, temporary] = createBeside(target);
    if (file == INVALID_HANDLE_VALUE)
        return systemReason(GetLastError());
    std::optional<QString> failure;
    if (!writeAll(file, bytes) || !FlushFileBuffers(file))
        failure = systemReason(GetLastError());
    // Closed even after a failed write: the file was opened without sharing, so it could be
    // neither moved nor deleted while the handle is open.
    if (!CloseHandle(file) && !failure)
        failure = systemReason(GetLastError());
    if (!failure && !MoveFileExW(temporary.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = systemReason(GetLastError());
    if (failure)
        DeleteFileW(temporary.c_str());
    return failure;
}

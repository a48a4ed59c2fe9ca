/*
 * Looks for the process that holds a terminal device from what the file system and /proc show,
 * without opening the device itself. Three searches run in turn and the first hit ends the work:
 * flock entries in /proc/locks, then UUCP lock files, then the open descriptors of running
 * processes. They share one list of pids to ignore. A file or directory that cannot be read counts
 * as no finding, so an empty result does not prove that the port is free.
 */
#include "PortHolders.h"

#include "PseudoTerminalMaster.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

using Directory = std::unique_ptr<DIR, int (*)(DIR*)>;

Directory openDirectory(const char* path)
{
    return {opendir(path), closedir};
}

std::optional<pid_t> pidOf(const char* text)
{
    // from_chars skips no blanks itself, and lock files may pad the pid on the left. Parsing stops
    // at the first non-digit, so "  1234\n" gives 1234, while a /proc entry such as "self" gives
    // nothing.
    while (*text == ' ')
        ++text;
    pid_t pid = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, pid);
    if (error != std::errc{} || pid <= 0)
        return std::nullopt;
    return pid;
}

bool running(pid_t pid)
{
    // Signal 0 delivers nothing and only checks that the process exists. EPERM also means it does:
    // it belongs to another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string programOf(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/comm", static_cast<int>(pid));
    std::FILE* file = std::fopen(path, "re");
    if (file == nullptr)
        return {};
    char name[64] = {};
    const bool read = std::fgets(name, sizeof name, file) != nullptr;
    std::fclose(file);
    if (!read)
        return {};
    // The name in comm ends with a newline, which must not reach the reported program name.
    name[std::strcspn(name, "\n")] = '\0';
    return name;
}

PortHolder holder(pid_t pid)
{
    return {pid, pid > 0 ? programOf(pid) : std::string()};
}

bool ignoredPid(pid_t pid, std::span<const pid_t> ignored)
{
    return std::find(ignored.begin(), ignored.end(), pid) != ignored.end();
}

// /proc/locks: "1: FLOCK  ADVISORY  WRITE 1234 00:05:567 0 EOF"; the device of the file system
// in hex, the inode in decimal. Waiters ("1: -> FLOCK ...") hold nothing yet.
std::optional<PortHolder> flockHolder(const struct stat& node, std::span<const pid_t> ignored)
{
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr)
        return std::nullopt;
    std::optional<PortHolder> found;
    char line[256];
    while (!found && std::fgets(line, sizeof line, locks)) {
        char kind[16] = {};
        int pid = 0;
        unsigned devMajor = 0;
        unsigned devMinor = 0;
        unsigned long inode = 0;
        // Suppressed fields do not count, so a full line yields 5: "00:05:567" gives major 0,
        // minor 5, inode 567. On a waiter's line "->" lands in kind and %d then meets "WRITE", so
        // the count falls short and the line is skipped.
        if (std::sscanf(line, "%*d: %15s %*s %*s %d %x:%x:%lu", kind, &pid, &devMajor, &devMinor,
                        &inode) != 5 ||
            std::strcmp(kind, "FLOCK") != 0)
            continue;
        // The lock belongs to the node's inode, so st_dev and st_ino are compared here, not the
        // st_rdev that descriptorHolder uses. A pid that is not positive becomes 0, a holder
        // without a name.
        if (devMajor == major(node.st_dev) && devMinor == minor(node.st_dev) &&
            inode == node.st_ino && !ignoredPid(pid, ignored))
            found = holder(pid > 0 ? pid : 0);
    }
    std::fclose(locks);
    return found;
}

// The names a lock file may give the port: "ttyUSB0" for /dev/ttyUSB0; "pts_3" and "3" for
// /dev/pts/3.
std::vector<std::string> lockNames(const std::string& device)
{
    std::string relative = device.rfind("/dev/", 0) == 0 ? device.substr(5) : device;
    std::vector<std::string> names{relative};
    if (const auto slash = relative.rfind('/'); slash != std::string::npos) {
        // Taken before the slashes are replaced, since the replacement edits relative in place.
        names.push_back(relative.substr(slash + 1));
        std::replace(relative.begin(), relative.end(), '/', '_');
        names.push_back(relative);
    }
    return names;
}

// A lock file holds its owner's pid in ASCII (HDB UUCP) or as a binary int (old UUCP).
std::optional<pid_t> lockOwner(const std::string& file)
{
    std::FILE* lock = std::fopen(file.c_str(), "re");
    if (lock == nullptr)
        return std::nullopt;
    // Zero-filled and read one byte short of its size, so the content stays terminated for the
    // strlen in pidOf.
    char content[32] = {};
    const std::size_t size = std::fread(content, 1, sizeof content - 1, lock);
    std::fclose(lock);
    if (size == sizeof(std::int32_t)) {
        std::int32_t binary = 0;
        std::memcpy(&binary, content, sizeof binary);
        if (binary > 0)
            return binary;
    }
    return pidOf(content);
}

std::optional<PortHolder> lockFileHolder(const std::string& device, std::span<const pid_t> ignored,
                                         std::span<const char* const> directories)
{
    for (const char* directory : directories) {
        for (const std::string& name : lockNames(device)) {
            const std::optional<pid_t> owner = lockOwner(std::string(directory) + "/LCK.." + name);
            // A lock file can outlive its owner, so one whose process has ended is passed over and
            // the search goes on.
            if (owner && running(*owner) && !ignoredPid(*owner, ignored))
                return holder(*owner);
        }
    }
    return std::nullopt;
}

bool holdsDevice(int descriptors, const char* name, dev_t device)
{
    struct stat target {};
    // Flags of 0 make fstatat follow the link in the fd directory to the open file. Comparing
    // st_rdev matches the device under whatever node or name the process opened it.
    return fstatat(descriptors, name, &target, 0) == 0 && S_ISCHR(target.st_mode) &&
           target.st_rdev == device;
}

// The index of a pseudo-terminal slave ("pts/N"), or -1 for any other device.
long ptyIndex(dev_t device)
{
    constexpr unsigned FirstSlaveMajor = 136; // UNIX98 slaves: majors 136 to 143
    constexpr unsigned SlaveMajors = 8;
    const unsigned deviceMajor = major(device);
    if (deviceMajor < FirstSlaveMajor || deviceMajor >= FirstSlaveMajor + SlaveMajors)
        return -1;
    // Each major covers 256 slaves: major 137, minor 5 is (137 - 136) * 256 + 5 = 261, that is
    // pts/261.
    return static_cast<long>((deviceMajor - FirstSlaveMajor) * 256 + minor(device));
}

// A process that holds the master side of the pseudo-terminal is the other end of the line (a
// simulator, socat), whose own hold of the slave competes with nobody.
std::optional<PortHolder> descriptorHolder(dev_t device, std::span<const pid_t> ignored)
{
    const Directory processes = openDirectory("/proc");
    if (!processes)
        return std::nullopt;
    const long index = ptyIndex(device);
    while (const dirent* process = readdir(processes.get())) {
        const std::optional<pid_t> pid = pidOf(process->d_name);
        if (!pid || ignoredPid(*pid, ignored))
            continue;
        const std::string processPath = "/proc/" + std::string(process->d_name);
        const std::string fdPath = processPath + "/fd";
        const Directory descriptors = openDirectory(fdPath.c_str()); // fails for others' processes
        if (!descriptors)
            continue;
        // Both answers are gathered over all descriptors before judging, because the master may be
        // listed after the slave; stopping at the first match would report a simulator as the
        // holder.
        bool holds = false;
        bool otherEnd = false;
        while (const dirent* descriptor = readdir(descriptors.get())) {
            if (descriptor->d_name[0] == '.')
                continue;
            holds = holds || holdsDevice(dirfd(descriptors.get()), descriptor->d_name, device);
            otherEnd = otherEnd ||
                       (index >= 0 &&
                        isPseudoTerminalMaster(processPath, descriptor->d_name, unsigned(index)));
        }
        if (holds && !otherEnd)
            return holder(*pid);
    }
    return std::nullopt;
}

} // namespace

std::optional<PortHolder> findPortHolder(const std::string& path, std::span<const pid_t> ignored,
                                         std::span<const char* const> lockDirectories)
{
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0 || !S_ISCHR(node.st_mode))
        return std::nullopt;
    // Lock files are named after the real device, so a symbolic link is resolved first. realpath
    // allocates the result with malloc, hence free as the deleter; if it fails, the path is used
    // as given.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                         &std::free);
    const std::string device = resolved ? resolved.get() : path;
    if (std::optional<PortHolder> found = flockHolder(node, ignored))
        return found;
    if (std::optional<PortHolder> found = lockFileHolder(device, ignored, lockDirectories))
        return found;
    // Comes last because it walks every process, and it catches programs that opened the port
    // without taking a lock.
    return descriptorHolder(node.st_rdev, ignored);
}

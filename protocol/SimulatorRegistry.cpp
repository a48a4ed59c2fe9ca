#include "SimulatorRegistry.h"

#include "PseudoTerminalMaster.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace simulator_ports {
namespace {

std::string entryPath(const std::string& directory, pid_t pid)
{
    return directory + '/' + std::to_string(pid);
}

// Entry names are bare pids; anything else (such as an entry being written) is not one.
std::optional<pid_t> pidOfEntry(std::string_view name)
{
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc{} || end != name.data() + name.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

// An entry is at most "pts/4294967295\n"; anything longer is not one.
constexpr std::size_t EntrySizeLimit = 32;

// The text of entry name, when it is a small regular file. Looked at before opening, since
// opening a device has effects of its own, and opened without following a link (to /dev/zero,
// say) nor waiting (for a writer to a FIFO), then checked again in case it was swapped.
std::optional<std::string> readEntry(int directory, const char* name)
{
    struct stat status {};
    if (fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const int fd =
        openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[EntrySizeLimit + 1];
    ssize_t size = -1;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        size = read(fd, text, sizeof text);
    close(fd);
    if (size < 0 || std::size_t(size) > EntrySizeLimit)
        return std::nullopt;
    return std::string(text, std::size_t(size));
}

// The pseudo-terminal index that an entry's "pts/N\n" announces; any other text is no entry.
std::optional<unsigned> announcedIndex(std::string_view text)
{
    constexpr std::string_view Prefix = "pts/";
    if (!text.starts_with(Prefix) || !text.ends_with('\n'))
        return std::nullopt;
    const std::string_view digits = text.substr(Prefix.size(), text.size() - Prefix.size() - 1);
    unsigned index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Written as the kernel names it: no sign, no leading zero.
    if (error != std::errc{} || end != digits.data() + digits.size() ||
        std::to_string(index) != digits)
        return std::nullopt;
    return index;
}

// The simulator's program, as sim/ builds and the package installs it.
constexpr std::string_view SimulatorProgram = "zelvo-sim";

// Whether process pid is a simulator: it runs zelvo-sim, or it is this very process, which then
// plays the module itself (as the user guide's pictures are taken). Holding a pseudo-terminal's
// master side is not enough: a terminal emulator or an SSH server that took a dead simulator's
// pid holds the masters of shells' terminals, which must never be written to.
bool isSimulator(pid_t pid)
{
    if (pid == getpid())
        return true;
    char target[PATH_MAX];
    const ssize_t size =
        readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), target, sizeof target);
    if (size <= 0 || std::size_t(size) == sizeof target)
        return false;
    std::string_view program(target, std::size_t(size));
    // A program replaced on disk (a package upgrade) while it runs.
    constexpr std::string_view Replaced = " (deleted)";
    if (program.ends_with(Replaced))
        program.remove_suffix(Replaced.size());
    return program.substr(program.rfind('/') + 1) == SimulatorProgram;
}

// The port that entry name announces, when the process it names serves it: is a simulator and
// holds the master side of that very pseudo-terminal. A dead process, someone else's, one that
// merely has a terminal open (a shell on its own pts) or any other program serves nothing.
std::optional<std::string> servedPort(int directory, const char* name, pid_t pid)
{
    const std::optional<std::string> text = readEntry(directory, name);
    const std::optional<unsigned> index = text ? announcedIndex(*text) : std::nullopt;
    if (!index || !isSimulator(pid) ||
        !holdsPseudoTerminalMaster("/proc/" + std::to_string(pid), *index))
        return std::nullopt;
    return "pts/" + std::to_string(*index);
}

// A new file at path holding portName: whatever an earlier run left under that name goes
// first, so that neither a link nor a FIFO planted there is written through or waited for.
bool writeEntry(const std::string& path, std::string_view portName)
{
    unlink(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string text = std::string(portName) + '\n';
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    return close(fd) == 0 && written;
}

} // namespace

std::string registryDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string directory = runtime != nullptr && *runtime != '\0'
                                      ? std::string(runtime) + "/zelvo-sim"
                                      : "/tmp/zelvo-sim-" + std::to_string(geteuid());
    if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // lstat, so that a symbolic link planted under the shared /tmp is refused as well.
    struct stat status {};
    if (lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != geteuid())
        return {};
    return directory;
}

bool registerPort(std::string_view portName)
{
    const std::string directory = registryDirectory();
    if (directory.empty() || !announcedIndex(std::string(portName) + '\n'))
        return false;
    // Written under a name that is no pid and renamed into place, so that a reader never
    // sees a half-written entry.
    const std::string temporary = directory + "/." + std::to_string(getpid());
    if (!writeEntry(temporary, portName) ||
        std::rename(temporary.c_str(), entryPath(directory, getpid()).c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

void unregisterPort()
{
    const std::string directory = registryDirectory();
    if (!directory.empty())
        unlink(entryPath(directory, getpid()).c_str());
}

std::vector<Registration> registrations()
{
    const std::string directory = registryDirectory();
    if (directory.empty())
        return {};
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), closedir);
    if (!listing)
        return {};

    std::vector<Registration> live;
    while (const dirent* entry = readdir(listing.get())) {
        const std::optional<pid_t> pid = pidOfEntry(entry->d_name);
        if (!pid)
            continue;
        if (std::optional<std::string> port = servedPort(dirfd(listing.get()), entry->d_name, *pid))
            live.push_back({*pid, std::move(*port)});
        else
            unlinkat(dirfd(listing.get()), entry->d_name, 0);
    }
    std::sort(live.begin(), live.end(),
              [](const Registration& a, const Registration& b) { return a.pid < b.pid; });
    return live;
}

std::vector<std::string> registeredPorts()
{
    std::vector<std::string> ports;
    for (Registration& simulator : registrations())
        ports.push_back(std::move(simulator.portName));
    return ports;
}

} // namespace simulator_ports

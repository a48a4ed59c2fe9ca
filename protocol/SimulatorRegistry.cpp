#include "SimulatorRegistry.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <optional>
#include <signal.h>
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

bool processAlive(pid_t pid)
{
    // EPERM: the process exists but belongs to someone else.
    return kill(pid, 0) == 0 || errno == EPERM;
}

bool isCharacterDevice(const std::string& portName)
{
    struct stat status {};
    return !portName.empty() && stat(("/dev/" + portName).c_str(), &status) == 0 &&
           S_ISCHR(status.st_mode);
}

std::string readPortName(const std::string& path)
{
    std::ifstream file(path);
    std::string portName;
    std::getline(file, portName);
    return portName;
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
    if (directory.empty() || portName.empty() || portName.find('\n') != std::string_view::npos)
        return false;
    // Written under a name that is no pid and renamed into place, so that a reader never
    // sees a half-written entry.
    const std::string temporary = directory + "/." + std::to_string(getpid());
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << portName << '\n';
        if (!file.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), entryPath(directory, getpid()).c_str()) != 0) {
        std::remove(temporary.c_str());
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
        const std::string path = entryPath(directory, *pid);
        std::string portName = readPortName(path);
        if (processAlive(*pid) && isCharacterDevice(portName))
            live.push_back({*pid, std::move(portName)});
        else
            unlink(path.c_str());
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

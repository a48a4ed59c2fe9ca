/*
 * Tells from /proc whether a process holds the master side of a given pseudo-terminal: it walks
 * the process's fd directory and tests each name first for the multiplexer's device number, then
 * for the index in fdinfo.
 */
#include "PseudoTerminalMaster.h"

#include <cstdio>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The multiplexer's device number, the same for /dev/ptmx and every devpts instance's ptmx.
constexpr unsigned MultiplexerMajor = 5;
constexpr unsigned MultiplexerMinor = 2;

bool isMultiplexer(const std::string& descriptorPath)
{
    struct stat target {};
    // stat follows the fd link to the open file itself, so the device number decides, not the path
    // it was opened by.
    return ::stat(descriptorPath.c_str(), &target) == 0 && S_ISCHR(target.st_mode) &&
           target.st_rdev == makedev(MultiplexerMajor, MultiplexerMinor);
}

bool showsIndex(const std::string& infoPath, unsigned index)
{
    std::FILE* info = std::fopen(infoPath.c_str(), "re");
    if (info == nullptr)
        return false;
    bool found = false;
    char line[128];
    unsigned shown = 0;
    // The blank in the format matches any run of white space, tabs included.
    while (!found && std::fgets(line, sizeof line, info))
        found = std::sscanf(line, "tty-index: %u", &shown) == 1 && shown == index;
    std::fclose(info);
    return found;
}

} // namespace

bool isPseudoTerminalMaster(const std::string& process, const char* descriptor, unsigned index)
{
    return isMultiplexer(process + "/fd/" + descriptor) &&
           showsIndex(process + "/fdinfo/" + descriptor, index);
}

bool holdsPseudoTerminalMaster(const std::string& process, unsigned index)
{
    // closedir runs on every later return, the one inside the loop included.
    const std::unique_ptr<DIR, int (*)(DIR*)> descriptors(opendir((process + "/fd").c_str()),
                                                          closedir);
    if (!descriptors)
        return false;
    while (const dirent* descriptor = readdir(descriptors.get())) {
        if (descriptor->d_name[0] != '.' &&
            isPseudoTerminalMaster(process, descriptor->d_name, index))
            return true;
    }
    return false;
}

#pragma once

#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

// Who holds a serial port, judged without opening it: opening a port moves its DTR line, which
// resets many boards, and a port that another program holds would take our bytes or hand us
// its own.
struct PortHolder {
    pid_t pid = 0;       // 0 when the lock names no process
    std::string program; // the holder's name as the system gives it, empty when unknown
};

// Where UUCP-style lock files (LCK..ttyUSB0) live.
inline constexpr const char* UucpLockDirectories[] = {"/run/lock", "/var/lock"};

// The holder of the terminal device at path (a symbolic link is followed), if one can be seen: a
// flock on the node, a lock file LCK..<name> in lockDirectories of a process still running, or a
// descriptor of the device open in a process whose descriptors we may read, unless that process
// also holds the pseudo-terminal's master side, being the other end of the line. Processes in
// ignored (ours; registered simulators, which keep their own end open) do not count. An ordinary
// user cannot see the descriptors of other users' and of root's programs (ModemManager): a port
// they hold without a lock is not found here.
std::optional<PortHolder>
findPortHolder(const std::string& path, std::span<const pid_t> ignored,
               std::span<const char* const> lockDirectories = UucpLockDirectories);

#pragma once

#include <string>

// Who holds the master side of a pseudo-terminal, as Linux shows a process's descriptors under
// /proc/<pid>: the process at the other end of the line (a simulator, socat), as opposed to
// one that merely has the slave open (a shell on its own terminal).

// Whether descriptor (a name under process's fd/, process being "/proc/<pid>") is the master
// side of pseudo-terminal index: a descriptor of the multiplexer (/dev/ptmx or /dev/pts/ptmx)
// whose fdinfo gives that tty-index. False when either cannot be read.
bool isPseudoTerminalMaster(const std::string& process, const char* descriptor, unsigned index);

// Whether process ("/proc/<pid>") holds the master side of pseudo-terminal index. False when
// its descriptors cannot be read: another user's process, or one that has ended.
bool holdsPseudoTerminalMaster(const std::string& process, unsigned index);

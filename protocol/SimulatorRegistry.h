#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Where running simulators announce their pseudo-terminals, so that the port list can offer
// them beside the real serial ports. One file per simulator process, named by its pid and
// holding its port name, in a directory private to the user. A simulator that crashed leaves
// its file behind; readers recognise and delete such stale entries. Whatever is found there is
// input: an entry counts only while the process it names is a simulator serving the port it
// announces.
namespace simulator_ports {

// $XDG_RUNTIME_DIR/zelvo-sim when that variable is set, else /tmp/zelvo-sim-<uid>; created
// with mode 0700 when missing. Returns an empty string when it cannot be created or is not a
// directory owned by us (another user could then plant entries in it).
std::string registryDirectory();

// Announces portName (relative to /dev, "pts/3") for this process, replacing any entry that a
// dead process with the same pid left. Returns false when the registry is unavailable, the name
// is no pseudo-terminal's or the entry cannot be written.
bool registerPort(std::string_view portName);

// Withdraws this process's entry. Safe to call when there is none.
void unregisterPort();

// A running simulator and its port.
struct Registration {
    pid_t pid;
    std::string portName;
};

// The simulators that are running, ordered by pid: the entries that are small regular files
// reading "pts/N" whose process runs zelvo-sim (or is this process) and holds the master side of
// pseudo-terminal N. Nothing else counts (a FIFO, a link, a terminal that the named process
// merely has open, another program holding that master side), and it is deleted on the way; an
// entry is never followed nor waited for.
std::vector<Registration> registrations();

// Their ports, in the same order.
std::vector<std::string> registeredPorts();

} // namespace simulator_ports

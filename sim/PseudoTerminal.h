#pragma once

#include <string>

namespace sim {

// A pseudo-terminal whose master side the simulator serves; its slave is the serial port the
// tool opens. The slave is held open here as well, set raw at 19200 baud, so that the master
// never sees a hang-up while the tool has the port closed, and so that the tool finds a
// configured line. This open holds no lock, so the tool can still claim the port exclusively.
class PseudoTerminal {
public:
    // Throws std::system_error when no pseudo-terminal can be had.
    PseudoTerminal();
    // Lets the tool read what is still waiting for it (briefly), then closes both sides: an
    // open slave sees the line hang up.
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Non-blocking: a reply that the tool does not read in time is lost, as on a real line.
    int master() const { return master_; }
    // Relative to /dev, as "pts/3".
    const std::string& portName() const { return portName_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string portName_;
};

} // namespace sim

#pragma once

#include <iosfwd>
#include <string_view>

namespace sim {

class SimulatedDevice;

// The simulator program's conversation on its standard streams: it connects the simulator,
// announcing the port on a line of its own and in the port registry, and carries out the
// commands typed to it.
class Console {
public:
    Console(SimulatedDevice& device, std::ostream& out, std::ostream& errors)
        : device_(device), out_(out), errors_(errors)
    {
    }

    // Starts serving, registers the port and prints its name. Throws std::system_error when
    // no pseudo-terminal can be had.
    void connect();
    // Stops serving and withdraws the registration.
    void disconnect();
    // Carries out one line; false once it asked to quit.
    bool handle(std::string_view line);

private:
    SimulatedDevice& device_;
    std::ostream& out_;
    std::ostream& errors_;
};

} // namespace sim

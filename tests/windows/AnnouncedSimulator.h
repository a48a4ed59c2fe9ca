#pragma once

#include "SimulatorRegistry.h"

#include <stdexcept>
#include <string>

// A simulator's port as zelvo-sim announces it, for as long as this lives. One at a time: the
// announcement is this process's.
struct Announced {
    explicit Announced(const std::string& port)
    {
        if (!simulator_ports::registerPort(port))
            throw std::runtime_error("the simulator registry is unavailable");
    }
    ~Announced() { simulator_ports::unregisterPort(); }
    Announced(const Announced&) = delete;
    Announced& operator=(const Announced&) = delete;
};

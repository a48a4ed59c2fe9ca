#pragma once

#include "SoakCounters.h"

#include <chrono>
#include <cstdint>
#include <functional>

// Runs the soak in child processes until duration has passed, so that a crash or a hang ends
// one process, is counted ("crashes", "hangs"), and the soak goes on in a new one. Each child
// runs run(remaining time, seed, descriptor) and writes its counters there as lines; the last
// line of each child counts. Returns the totals.
using SoakChild = std::function<void(std::chrono::milliseconds, std::uint32_t, int)>;
SoakCounters superviseSoak(std::chrono::milliseconds duration, std::uint32_t seed,
                           const SoakChild& run);

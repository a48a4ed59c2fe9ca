#pragma once

#include <chrono>
#include <cstdint>

// One soak process: the tool's windows, on a port that budgets every call, connected to a
// wire-paced simulator whose learning procedures last seconds, worked by the random user
// under the stall monitor until duration has passed. After every step it writes its counters
// as one line to reportFd.
void runSoak(std::chrono::milliseconds duration, std::uint32_t seed, int reportFd);

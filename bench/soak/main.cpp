// The fault soak: the tool, driven through its windows by a random user, polls a simulator
// that spoils replies and hangs up at random, for the given minutes (5). Every write the
// device accepts is held against what the window meant to send, and its memory against the
// writes. Ends with one line per figure; exits 1 when a figure misses its target.
// Usage: zelvo-soak [minutes] [seed]

#include "SoakReport.h"
#include "SoakRun.h"
#include "Supervisor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 5.0;
    const std::uint32_t seed = argc > 2
                                   ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10))
                                   : std::random_device{}();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::printf("soak: %.1f minutes, seed %u\n", minutes, seed);

    const auto duration = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::duration<double, std::ratio<60>>(minutes));
    const SoakCounters totals = superviseSoak(duration, seed, runSoak);
    return printSoakReport(totals) ? 0 : 1;
}

#pragma once

#include "TickSource.h"

#include <chrono>
#include <functional>
#include <memory>

// What the session and its jobs read the time from: the steady clock in the tool, the test's
// hand in the tests.
using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

// What paces the session's periodic work: the live readout's ticks, the ticks a learning's poll
// runs on (one learning at a time) and the clock by which a job times the module's silence.
struct SessionPacing {
    static constexpr std::chrono::milliseconds LiveReadInterval{500};
    static constexpr std::chrono::milliseconds PollInterval{500};

    // The tool's: precise timers at those intervals and the steady clock.
    static SessionPacing standard();

    std::unique_ptr<TickSource> readoutTicks;
    std::unique_ptr<TickSource> pollTicks;
    SteadyClock clock;
};

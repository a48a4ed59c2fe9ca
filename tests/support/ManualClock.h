#pragma once

#include "SimulatedDevice.h"

#include <atomic>
#include <chrono>
#include <functional>

// Time that moves only when the test says so: the simulator's, so that its live bytes and
// procedures are known at every request, and the device session's, by which its jobs time the
// module's silence.
class ManualClock {
public:
    sim::DeviceClock clock()
    {
        return [this] { return std::chrono::milliseconds(now_.load()); };
    }
    std::function<std::chrono::steady_clock::time_point()> steady()
    {
        return [this] { return std::chrono::steady_clock::time_point(clock()()); };
    }
    void set(std::chrono::milliseconds now) { now_ = now.count(); }
    void advance(std::chrono::milliseconds by) { now_ += by.count(); }

    // An unpaced simulator on this clock.
    sim::SimulatorOptions simulator()
    {
        sim::SimulatorOptions options;
        options.clock = clock();
        options.pacing = false;
        return options;
    }

private:
    std::atomic<std::chrono::milliseconds::rep> now_{0};
};

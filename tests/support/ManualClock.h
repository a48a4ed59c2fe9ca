#pragma once

#include "SimulatedDevice.h"

#include <atomic>
#include <chrono>

// Device time that moves only when the test says so, so that the simulator's live bytes and
// procedures are known at every request.
class ManualClock {
public:
    sim::DeviceClock clock()
    {
        return [this] { return std::chrono::milliseconds(now_.load()); };
    }
    void set(std::chrono::milliseconds now) { now_ = now.count(); }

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

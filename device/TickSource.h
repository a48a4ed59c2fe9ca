#pragma once

#include <chrono>
#include <functional>
#include <memory>

// What paces the periodic live read: a timer in the tool, the test's hand in the tests.
class TickSource {
public:
    virtual ~TickSource() = default;
    // onTick runs on the session's thread at each tick while the source is active.
    virtual void setHandler(std::function<void()> onTick) = 0;
    // The first tick a whole interval from now, also when already active.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
};

// Ticks every interval from a precise QTimer on the calling thread: the default coarse timer
// lets a 500 ms period drift by up to 5 %.
std::unique_ptr<TickSource> makeTimerTicks(std::chrono::milliseconds interval);

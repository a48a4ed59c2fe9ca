#pragma once

#include "SessionPacing.h"
#include "TickSource.h"

#include <chrono>
#include <memory>

// Ticks given by the test's hand: like a stopped timer, an inactive source does not tick.
class ManualTicks final : public TickSource {
public:
    void setHandler(std::function<void()> onTick) override { onTick_ = std::move(onTick); }
    void start() override { active_ = true; }
    void stop() override { active_ = false; }
    bool active() const override { return active_; }

    // Ticks when active; false when the source was stopped and nothing happened.
    bool tick()
    {
        if (!active_)
            return false;
        onTick_();
        return true;
    }

private:
    std::function<void()> onTick_;
    bool active_ = false;
};

// A session's pacing by hand: both tick sources ManualTicks, kept within the test's reach once
// the session owns them, and the time clock says.
struct HandPacing {
    SessionPacing give(SteadyClock clock)
    {
        auto ownReadout = std::make_unique<ManualTicks>();
        auto ownPoll = std::make_unique<ManualTicks>();
        readout = ownReadout.get();
        poll = ownPoll.get();
        return {std::move(ownReadout), std::move(ownPoll), std::move(clock)};
    }

    ManualTicks* readout = nullptr; // owned by the session
    ManualTicks* poll = nullptr;
};

// Time that stands still.
inline SteadyClock standingClock()
{
    return [] { return std::chrono::steady_clock::time_point{}; };
}

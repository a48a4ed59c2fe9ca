#pragma once

#include "TickSource.h"

// The live read's ticks, given by the test's hand: like a stopped timer, an inactive source
// does not tick.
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

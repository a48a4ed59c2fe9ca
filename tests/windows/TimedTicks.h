#pragma once

#include "DeviceSession.h"
#include "TickSource.h"

#include <functional>
#include <memory>

// The live readout's ticks as the tool has them, from a timer every 500 ms, and one more when
// the test asks: tickNow() ticks at once when the readout is running.
class TimedTicks final : public TickSource {
public:
    void setHandler(std::function<void()> onTick) override
    {
        onTick_ = onTick;
        timer_->setHandler(std::move(onTick));
    }
    void start() override { timer_->start(); }
    void stop() override { timer_->stop(); }
    bool active() const override { return timer_->active(); }

    // False, and nothing happens, when the readout is stopped.
    bool tickNow()
    {
        if (!active())
            return false;
        onTick_();
        return true;
    }

private:
    std::unique_ptr<TickSource> timer_ = makeTimerTicks(DeviceSession::LiveReadInterval);
    std::function<void()> onTick_;
};

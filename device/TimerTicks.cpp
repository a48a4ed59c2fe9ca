/*
 * Implements TickSource on a repeating QTimer.
 */
#include "TickSource.h"

#include <QTimer>

namespace {

class TimerTicks final : public TickSource {
public:
    explicit TimerTicks(std::chrono::milliseconds interval)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(interval);
        // The handler is looked up at each timeout, so setHandler may come before or after start,
        // and a tick with no handler does nothing.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (onTick_)
                onTick_();
        });
    }

    void setHandler(std::function<void()> onTick) override { onTick_ = std::move(onTick); }
    // QTimer restarts when already running: with 500 ms, a second start at 300 ms moves the next
    // tick to 800 ms.
    void start() override { timer_.start(); }
    void stop() override { timer_.stop(); }
    bool active() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> onTick_;
};

} // namespace

std::unique_ptr<TickSource> makeTimerTicks(std::chrono::milliseconds interval)
{
    return std::make_unique<TimerTicks>(interval);
}

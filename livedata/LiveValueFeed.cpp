/*
 * Stamps each read or loss with the clock's time and emits it at once, keeping nothing.
 */
#include "LiveValueFeed.h"

// Calling an empty std::function would throw, hence the substitute.
LiveValueFeed::LiveValueFeed(WallClock clock)
    : clock_(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
{
}

QDateTime LiveValueFeed::now() const
{
    return clock_();
}

void LiveValueFeed::reportRead(LiveWindow window, const LiveWindowBytes& bytes,
                               std::optional<std::int32_t> rpmFactor)
{
    Q_EMIT readArrived(LiveRead{now(), window, bytes, rpmFactor});
}

void LiveValueFeed::reportLoss()
{
    Q_EMIT linkLost(now());
}

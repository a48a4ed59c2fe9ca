/*
 * Turns the simulator's running frame total into the frames that are new since the last call.
 */
#include "FrameFeed.h"

#include <algorithm>

std::size_t FrameFeed::received() const
{
    const auto reached = [this](std::size_t count) {
        return device_.waitForFrames(count, std::chrono::milliseconds(0));
    };
    // The largest count reached: doubling past it, then halving the gap.
    std::size_t low = seen_;
    std::size_t step = 1;
    // From 10 seen with 15 received, this passes 11 and 13 and fails at 17; the halving then ends
    // at 15.
    while (reached(low + step)) {
        low += step;
        step *= 2;
    }
    std::size_t high = low + step; // not reached
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        (reached(middle) ? low : high) = middle;
    }
    return low;
}

std::vector<std::vector<std::uint8_t>> FrameFeed::next()
{
    const std::size_t total = received();
    const auto frames = device_.receivedFrames();
    // With 5 new and 3 kept, 3 are returned and missed_ becomes 2.
    const std::size_t fresh = std::min(total - seen_, frames.size());
    missed_ = total - seen_ - fresh;
    seen_ = total;
    return {frames.end() - static_cast<std::ptrdiff_t>(fresh), frames.end()};
}

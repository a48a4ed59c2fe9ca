#pragma once

#include "SimulatedDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The request frames the simulator has received since the previous call, oldest first. The
// simulator keeps its latest FrameLogLimit frames and tells its running total only through
// waitForFrames, which is asked here without waiting. Call it while the tool sends nothing.
class FrameFeed {
public:
    explicit FrameFeed(const sim::SimulatedDevice& device) : device_(device) {}

    std::vector<std::vector<std::uint8_t>> next();
    // Frames the last call should have returned but the simulator no longer kept.
    std::size_t missed() const { return missed_; }

private:
    std::size_t received() const;

    const sim::SimulatedDevice& device_;
    std::size_t seen_ = 0;
    std::size_t missed_ = 0;
};

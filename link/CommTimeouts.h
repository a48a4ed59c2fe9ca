#pragma once

#include <cstdint>

// Read and write time-outs of a serial port, in milliseconds.
// A read of n bytes ends when n bytes arrived, when the line stayed quiet for more than
// readInterval after a received byte, or readTotalMultiplier * n +
// readTotalConstant after it began, whichever comes first. A zero interval or a zero
// total disables that limit. A write of n bytes gives up after
// writeTotalMultiplier * n + writeTotalConstant.
struct CommTimeouts {
    std::uint32_t readInterval = 0;
    std::uint32_t readTotalMultiplier = 0;
    std::uint32_t readTotalConstant = 0;
    std::uint32_t writeTotalMultiplier = 0;
    std::uint32_t writeTotalConstant = 0;

    friend bool operator==(const CommTimeouts&, const CommTimeouts&) = default;
};

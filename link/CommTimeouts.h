#pragma once

#include <cstdint>

// Read and write time-outs of a serial port, in milliseconds.
// A read of n bytes ends when n bytes arrived, when the line stayed quiet for more than
// ReadIntervalTimeout after a received byte, or ReadTotalTimeoutMultiplier * n +
// ReadTotalTimeoutConstant after it began, whichever comes first. A zero interval or a zero
// total disables that limit. A write of n bytes gives up after
// WriteTotalTimeoutMultiplier * n + WriteTotalTimeoutConstant.
struct CommTimeouts {
    std::uint32_t ReadIntervalTimeout = 0;
    std::uint32_t ReadTotalTimeoutMultiplier = 0;
    std::uint32_t ReadTotalTimeoutConstant = 0;
    std::uint32_t WriteTotalTimeoutMultiplier = 0;
    std::uint32_t WriteTotalTimeoutConstant = 0;

    friend bool operator==(const CommTimeouts&, const CommTimeouts&) = default;
};

#pragma once

#include "CommTimeouts.h"

#include <cstdint>

// How long the link waits for the device and how often it asks, in milliseconds. The default
// is the tool's; a test against a simulator that answers at once may pass shorter waits, so
// that a failure does not cost it the tool's worst case.
struct LinkTiming {
    // Requests sent for one exchange while no valid reply comes.
    int attempts = 3;
    // Quiet after a received byte that ends a reply, and a drain.
    std::uint32_t quietGap = 20;
    // A read of n bytes gives up after readPerByte * n + readConstant; the link always asks for
    // a whole frame buffer (100 bytes), so a silent device costs 3 * 100 + 50 = 350 ms.
    std::uint32_t readPerByte = 3;
    std::uint32_t readConstant = 50;
    // A write of n bytes gives up after writePerByte * n + writeConstant.
    std::uint32_t writePerByte = 2;
    std::uint32_t writeConstant = 50;
    // The longest drain of an invalid reply's rest before the request goes out again.
    std::uint32_t drainLimit = 100;

    static constexpr LinkTiming standard() { return {}; }

    // The port's time-outs for a request and its reply.
    constexpr CommTimeouts exchangeTimeouts() const
    {
        return {.readInterval = quietGap,
                .readTotalMultiplier = readPerByte,
                .readTotalConstant = readConstant,
                .writeTotalMultiplier = writePerByte,
                .writeTotalConstant = writeConstant};
    }

    // The port's time-outs for a drain: it ends at the quiet gap after the last byte, or
    // drainLimit after it began on a line that stays quiet or never does.
    constexpr CommTimeouts drainTimeouts() const
    {
        return {.readInterval = quietGap,
                .readTotalMultiplier = 0,
                .readTotalConstant = drainLimit,
                .writeTotalMultiplier = writePerByte,
                .writeTotalConstant = writeConstant};
    }

    // The longest a read of a whole frame buffer of bufferSize bytes may take.
    constexpr std::uint32_t readLimit(std::uint32_t bufferSize) const
    {
        return readPerByte * bufferSize + readConstant;
    }
};

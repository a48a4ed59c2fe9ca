#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

// Cuts request frames out of the byte stream from the tool. Bytes before a start byte are
// dropped; a start byte whose count is larger than a request can carry, or whose frame fails
// its CRC, is taken for noise and the search goes on from the byte after it, so that a
// request hidden behind noise is still found. A frame left incomplete while the line stays
// quiet for StaleAfter is dropped.
class RequestParser {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds StaleAfter{100};

    struct Frame {
        std::vector<std::uint8_t> bytes;
        bool crcValid = false;
    };

    // Takes the bytes that arrived at `at` and returns the frames they complete, in order.
    std::vector<Frame> feed(std::span<const std::uint8_t> bytes, Clock::time_point at);

private:
    std::vector<std::uint8_t> pending_;
    Clock::time_point lastArrival_;
};

} // namespace sim

#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace sim {

// A way in which the device or the line can misbehave in answering a request. The device still
// carries out the request: only its reply suffers, as when a reply is lost on the line; but
// under Zeros the line is held low and the device hears nothing.
struct Fault {
    enum class Kind {
        None,
        Silent,  // no reply at all
        BadCrc,  // the reply with its last byte wrong
        Slow,    // the reply after an extra delay
        Split,   // the reply with a pause of delay in the middle, so the tool reads two parts
        Partial, // the first half of the reply only
        Garbage, // noise right before the reply, in the same burst
        Zeros,   // a line held low: as many 0x00 bytes as the reply, the request not carried out
    };
    Kind kind = Kind::None;
    std::chrono::milliseconds delay{}; // Slow and Split only

    friend bool operator==(const Fault&, const Fault&) = default;
};

// Bytes that leave together, after a pause: the first burst's pause counts from the end of
// the request, each later one's from the end of the burst before it.
struct Burst {
    std::chrono::microseconds after{};
    std::vector<std::uint8_t> bytes;
};

// How reply goes out under fault, latency being the device's usual time to answer. Empty for
// a reply that never comes.
std::vector<Burst> planReply(std::vector<std::uint8_t> reply, const Fault& fault,
                             std::chrono::microseconds latency);

} // namespace sim

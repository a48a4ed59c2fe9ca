/*
 * Turns one encoded reply and a fault into the timed bursts that LineWriter sends.
 */
#include "Fault.h"

#include <algorithm>

namespace sim {

std::vector<Burst> planReply(std::vector<std::uint8_t> reply, const Fault& fault,
                             std::chrono::microseconds latency)
{
    // An odd length leaves the extra byte in the second half: 5 bytes split into 2 and 3.
    const auto half = reply.begin() + std::ptrdiff_t(reply.size() / 2);
    switch (fault.kind) {
    case Fault::Kind::None:
        break;
    case Fault::Kind::Silent:
        return {};
    case Fault::Kind::BadCrc:
        // Flipping all eight bits can never give the right value back; reply must not be empty.
        reply.back() ^= 0xFF;
        break;
    case Fault::Kind::Slow:
        return {{latency + fault.delay, std::move(reply)}};
    case Fault::Kind::Split:
        // The second pause runs from the end of the first burst, so latency is not added again.
        return {{latency, {reply.begin(), half}}, {fault.delay, {half, reply.end()}}};
    case Fault::Kind::Partial:
        reply.erase(half, reply.end());
        break;
    case Fault::Kind::Garbage:
        // Contains a start byte, so that a reader hunting for one is misled as well.
        reply.insert(reply.begin(), {0x55, 0xF3, 0x00, 0xAA, 0xFF});
        break;
    case Fault::Kind::Zeros:
        std::fill(reply.begin(), reply.end(), std::uint8_t{0});
        break;
    }
    return {{latency, std::move(reply)}};
}

} // namespace sim

/*
 * Keeps unfinished input in pending_ between calls and peels frames off its front until the rest
 * is too short to judge. A frame may thus span several calls, and one call may return several
 * frames.
 */
#include "RequestParser.h"

#include "Crc8.h"
#include "DeviceCommands.h"

#include <algorithm>

namespace sim {

std::vector<RequestParser::Frame> RequestParser::feed(std::span<const std::uint8_t> bytes,
                                                      Clock::time_point at)
{
    // The gap is tested before the new bytes are added, so only older leftovers are dropped.
    if (at - lastArrival_ > StaleAfter)
        pending_.clear();
    lastArrival_ = at;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());

    constexpr std::size_t CountOffset = 4;
    std::vector<Frame> frames;
    for (;;) {
        pending_.erase(pending_.begin(),
                       std::find(pending_.begin(), pending_.end(), frame::StartByte));
        // The count sits at index 4, so at least five bytes must be present before it is read.
        if (pending_.size() <= CountOffset)
            break;
        const std::size_t count = pending_[CountOffset];
        if (count > frame::MaxRequestData) {
            pending_.erase(pending_.begin());
            continue;
        }
        const std::size_t length = count + frame::RequestOverhead;
        if (pending_.size() < length)
            break;
        Frame found{{pending_.begin(), pending_.begin() + std::ptrdiff_t(length)}, false};
        found.crcValid = Crc8(found.bytes.data(), static_cast<std::uint32_t>(length)) == 0;
        // A bad frame gives up only its start byte; the rest is searched again and may turn up in
        // a later frame.
        pending_.erase(pending_.begin(), found.crcValid ? pending_.begin() + std::ptrdiff_t(length)
                                                        : pending_.begin() + 1);
        frames.push_back(std::move(found));
    }
    return frames;
}

} // namespace sim

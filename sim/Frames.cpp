/*
 * Translates between raw frames and the requests and payloads that DeviceModel handles.
 */
#include "Frames.h"

#include "Crc8.h"
#include "DeviceCommands.h"

namespace sim {

Request decodeRequest(std::span<const std::uint8_t> frame)
{
    // Needs at least 5 + frame[4] bytes, as nothing is checked here; address bytes 0x01, 0x02 give
    // 0x0102.
    return {frame[1], static_cast<std::uint16_t>(frame[2] << 8 | frame[3]),
            frame.subspan(5, frame[4])};
}

std::vector<std::uint8_t> encodeReply(std::uint8_t command, std::span<const std::uint8_t> payload)
{
    std::vector<std::uint8_t> reply;
    reply.reserve(payload.size() + 3);
    reply.push_back(frame::StartByte);
    reply.push_back(command);
    reply.insert(reply.end(), payload.begin(), payload.end());
    reply.push_back(Crc8(reply.data(), static_cast<std::uint32_t>(reply.size())));
    return reply;
}

} // namespace sim

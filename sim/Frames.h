#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sim {

// A request as the device sees it: 0xF3, command, address high, address low, count, the count
// data bytes, CRC-8. The data views the frame it was decoded from.
struct Request {
    std::uint8_t command = 0;
    std::uint16_t address = 0;
    std::span<const std::uint8_t> data;
};

// frame: one complete request frame, as the parser delivers it.
Request decodeRequest(std::span<const std::uint8_t> frame);

// The reply to command: 0xF3, the command code, the payload and the CRC-8 of all of them.
std::vector<std::uint8_t> encodeReply(std::uint8_t command, std::span<const std::uint8_t> payload);

} // namespace sim

#pragma once

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A request as the tool sends it: 0xF3, command, address high and low, count, the data and
// the CRC-8. Built here from the frame layout, independently of the link.
Bytes requestFrame(std::uint8_t command, std::uint16_t address, const Bytes& data);

// A device reply as the simulator encodes it: two header bytes, the payload and the CRC-8.
Bytes replyFrame(std::uint8_t command, const Bytes& payload);

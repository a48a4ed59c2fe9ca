#pragma once

#include "Crc8.h"

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A device reply: two header bytes, the payload and its CRC.
inline Bytes replyFrame(std::uint8_t command, const Bytes& payload)
{
    // Appended rather than brace-initialised: GCC 12 misreads the latter plus insert as out of
    // bounds.
    Bytes frame;
    frame.reserve(payload.size() + 3);
    frame.push_back(0xF3);
    frame.push_back(command);
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(Crc8(frame.data(), static_cast<std::uint32_t>(frame.size())));
    return frame;
}

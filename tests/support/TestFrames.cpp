#include "TestFrames.h"

#include "Crc8.h"
#include "Frames.h"

Bytes requestFrame(std::uint8_t command, std::uint16_t address, const Bytes& data)
{
    // Appended rather than brace-initialised: GCC 12 misreads the latter plus insert as out of
    // bounds.
    Bytes frame;
    frame.reserve(data.size() + 6);
    frame.push_back(0xF3);
    frame.push_back(command);
    frame.push_back(std::uint8_t(address >> 8));
    frame.push_back(std::uint8_t(address & 0xFF));
    frame.push_back(std::uint8_t(data.size()));
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(Crc8(frame.data(), std::uint32_t(frame.size())));
    return frame;
}

Bytes replyFrame(std::uint8_t command, const Bytes& payload)
{
    return sim::encodeReply(command, payload);
}

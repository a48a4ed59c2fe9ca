/*
 * Maps a request's command and count to the payload lengths its reply may have and how many bytes
 * the caller gets; it keeps no state.
 */
#include "ExpectedReply.h"

#include "DeviceCommands.h"

namespace {

// 100 - 3 = 97, the most payload one reply buffer can hold.
constexpr std::size_t MaxPayload = frame::BufferSize - frame::ReplyOverhead;
constexpr std::size_t VersionPayload = 2; // major, minor

} // namespace

std::optional<ExpectedReply> expectedReply(std::uint8_t command, std::uint8_t count)
{
    switch (command) {
    case ReadRam:
    case ReadSettings:
        return ExpectedReply{count, count, count};
    case ReadVersion:
        return ExpectedReply{VersionPayload, MaxPayload, VersionPayload};
    case WriteSettings:
    case ProgramMode:
        return ExpectedReply{0, MaxPayload, 0};
    default:
        return std::nullopt;
    }
}

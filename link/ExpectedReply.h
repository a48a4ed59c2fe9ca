#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// What a reply must carry to answer a request, judged by its payload length: the two header
// bytes are not checked on their own, since their meaning is not known for every firmware and a
// check there could lock out real modules. Whatever the command, a reply of zeros alone is no
// answer (FrameLink::judgeReply): no module's reply starts 00 00 with a payload and CRC of zeros.
struct ExpectedReply {
    std::size_t minPayload;
    std::size_t maxPayload;
    std::size_t delivered; // payload bytes handed to the caller, from the payload's first byte
};

// ReadRam and ReadSettings: exactly count bytes, all delivered. ReadVersion: at least two, the
// major and minor number delivered. WriteSettings and ProgramMode: any payload, none delivered.
// Empty for any other command: no reply to it could be told valid.
std::optional<ExpectedReply> expectedReply(std::uint8_t command, std::uint8_t count);

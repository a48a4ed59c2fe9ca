// Arbitrary replies, reply lengths, time-outs and lost devices fed to FrameLink::exchangeFrame.
// On every input it checks that the caller's buffer, watched with a guard region on both
// sides, changes only on a valid answer to a read: a CRC-valid reply of at least three bytes
// whose payload has the length the read calls for (exactly count bytes for ReadRam and
// ReadSettings, at least two for ReadVersion), and then only by that payload's first bytes
// (count, or major and minor); never on a write or ProgramMode, whatever their reply. A reply
// of zero bytes alone is never an answer, to any command, whatever its length: an exchange
// whose every reply was zeros fails. It also checks that no answer is made of bytes that were
// on the line before the request went out, that an exchange ends without an answer only after
// three requests unless the device went away, and that every request on the line is a whole
// frame: start byte, command, address, count, the caller's data bytes and a CRC. Commands
// without an answer rule, and buffers without room for the answer, are refused before anything
// is sent.
//
// Input: a byte whose low two bits give the number of exchanges less one and whose bit 2 has
// the port opened again after the device went away; then for each exchange its command,
// address (high, low), count (mod 96, so one past the limit shows up) and the caller's buffer
// size (mod 101); the rest are the port's read events, played in order across all exchanges
// (see ReplayPort).

#include "Crc8.h"
#include "DeviceCommands.h"
#include "FrameLink.h"
#include "FuzzInput.h"
#include "ReplayPort.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr std::size_t Guard = 16;
constexpr std::size_t MaxCapacity = frame::BufferSize;

struct Exchange {
    std::uint8_t command;
    std::uint16_t address;
    std::uint8_t count;
    std::size_t capacity;
};

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

bool isRequestFrame(const std::vector<std::uint8_t>& sent, const Exchange& x,
                    std::span<const std::uint8_t> data)
{
    return sent.size() == x.count + std::size_t{frame::RequestOverhead} &&
           sent[0] == frame::StartByte && sent[1] == x.command && sent[2] == (x.address >> 8) &&
           sent[3] == (x.address & 0xFF) && sent[4] == x.count &&
           std::equal(data.begin(), data.begin() + x.count, sent.begin() + 5) &&
           Crc8(sent.data(), static_cast<std::uint32_t>(sent.size())) == 0;
}

// What the harness holds a valid answer to be, written apart from the link's own rule.
struct Answer {
    std::size_t minPayload;
    std::size_t maxPayload;
    std::size_t delivered;
};

std::optional<Answer> answerTo(std::uint8_t command, std::uint8_t count)
{
    constexpr std::size_t Any = frame::BufferSize;
    if (command == ReadRam || command == ReadSettings)
        return Answer{count, count, count};
    if (command == ReadVersion)
        return Answer{2, Any, 2};
    if (command == WriteSettings || command == ProgramMode)
        return Answer{0, Any, 0};
    return std::nullopt;
}

void check(FrameLink& link, ReplayPort& port, const Exchange& x)
{
    std::array<std::uint8_t, Guard + MaxCapacity + Guard> region;
    for (std::size_t i = 0; i < region.size(); ++i)
        region[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const auto before = region;
    const std::span<std::uint8_t> data(region.data() + Guard, x.capacity);
    const std::span<const std::uint8_t> dataBefore(before.data() + Guard, x.capacity);

    port.writes.clear();
    const bool connected = link.connected();
    const bool ok = link.exchangeFrame(x.command, x.address, x.count, data);

    require(ok == (link.lastError() == LinkError::None), "result and lastError disagree");
    const std::optional<Answer> answer = answerTo(x.command, x.count);
    if (!connected || !answer || x.count > frame::MaxRequestData || x.count > x.capacity ||
        answer->delivered > x.capacity) {
        require(!ok && port.writes.empty(), "a refused request went out");
        require(region == before, "a refused request touched the buffer");
        return;
    }
    require(!port.writes.empty() && port.writes.size() <= 3, "not one to three attempts");
    for (const auto& sent : port.writes)
        require(isRequestFrame(sent, x, dataBefore), "malformed request frame");

    if (!ok) {
        require(region == before, "a failed exchange touched the buffer");
        require(port.writes.size() == 3 || link.lastError() == LinkError::DeviceGone,
                "gave up before the third request");
        return;
    }
    const auto reply = port.lastRead;
    require(!port.lastReadPredatesWrite, "an answer made of bytes older than the request");
    require(reply.size() >= std::size_t{frame::ReplyOverhead} &&
                Crc8(reply.data(), static_cast<std::uint32_t>(reply.size())) == 0,
            "success without a CRC-valid reply of three bytes or more");
    require(std::any_of(reply.begin(), reply.end(), [](std::uint8_t b) { return b != 0; }),
            "a reply of zeros alone was taken as the answer");
    require(!port.deviceGone(), "success from a device that is gone");
    const std::size_t payload = reply.size() - frame::ReplyOverhead;
    require(payload >= answer->minPayload && payload <= answer->maxPayload,
            "a reply of the wrong length was accepted");

    // Expected: the delivered bytes over the buffer's start; all else as before.
    auto expected = before;
    std::copy_n(reply.begin() + 2, answer->delivered, expected.begin() + Guard);
    require(region == expected, "the buffer does not hold exactly the answer's payload");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzInput input({bytes, size});
    std::array<Exchange, 4> exchanges;
    const std::uint8_t shape = input.byte();
    const std::size_t exchangeCount = (shape & 3) + 1;
    const bool reopen = (shape & 4) != 0;
    for (std::size_t i = 0; i < exchangeCount; ++i) {
        Exchange& x = exchanges[i];
        x.command = input.byte();
        x.address = static_cast<std::uint16_t>(input.byte() << 8);
        x.address |= input.byte();
        x.count = input.byte() % (frame::MaxRequestData + 2);
        x.capacity = input.byte() % (MaxCapacity + 1);
    }

    auto owned = std::make_unique<ReplayPort>(input);
    ReplayPort& port = *owned;
    FrameLink link(std::move(owned));
    require(link.openPort("fuzz").opened(), "the replay port did not open");
    for (std::size_t i = 0; i < exchangeCount; ++i) {
        // A device that went away closed the port; the user may open it again.
        if (reopen && !link.connected())
            require(link.openPort("fuzz").opened(), "the replay port did not open");
        check(link, port, exchanges[i]);
    }
    return 0;
}

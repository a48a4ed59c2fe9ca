// Arbitrary replies, reply lengths, time-outs and lost devices fed to FrameLink::exchangeFrame.
// On every input it checks that the caller's buffer, watched with a guard region on both
// sides, changes only when the exchange reports a CRC-valid reply and then only within the
// buffer and only by that reply's payload, and that every request on the line is a whole
// frame: start byte, command, address, count, the caller's data bytes and a CRC.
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
    if (!connected || x.count > frame::MaxRequestData || x.count > x.capacity) {
        require(!ok && port.writes.empty(), "a refused request went out");
        require(region == before, "a refused request touched the buffer");
        return;
    }
    require(!port.writes.empty() && port.writes.size() <= 3, "not one to three attempts");
    for (const auto& sent : port.writes)
        require(isRequestFrame(sent, x, dataBefore), "malformed request frame");

    if (!ok) {
        require(region == before, "a failed exchange touched the buffer");
        return;
    }
    const auto reply = port.lastRead;
    require(!reply.empty() && Crc8(reply.data(), static_cast<std::uint32_t>(reply.size())) == 0,
            "success without a CRC-valid reply");
    require(!port.deviceGone(), "success from a device that is gone");

    // Expected: the payload over the buffer's start, as much as fits; all else as before.
    auto expected = before;
    if (reply.size() > std::size_t{frame::ReplyOverhead}) {
        const auto payload = reply.subspan(2, reply.size() - frame::ReplyOverhead);
        require(payload.size() <= x.capacity, "a reply longer than the buffer was accepted");
        std::copy_n(payload.begin(), std::min(payload.size(), x.capacity),
                    expected.begin() + Guard);
    }
    require(region == expected, "the buffer does not hold exactly the reply's payload");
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
    require(link.openPort("fuzz"), "the replay port did not open");
    for (std::size_t i = 0; i < exchangeCount; ++i) {
        // A device that went away closed the port; the user may open it again.
        if (reopen && !link.connected())
            require(link.openPort("fuzz"), "the replay port did not open");
        check(link, port, exchanges[i]);
    }
    return 0;
}

#pragma once

#include "CommTimeouts.h"
#include "DeviceCommands.h"
#include "LinkTiming.h"
#include "SerialPort.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

// Why the last exchange failed; the windows show only their own messages, this is for tests
// and the log.
enum class LinkError {
    None,
    PortClosed,
    UnknownCommand,
    DoesNotFit,
    NoReply,
    BadCrc,
    WrongLength,
    ZeroBurst,
    DeviceGone,
    Stopped
};
const char* linkErrorText(LinkError error);

struct ExpectedReply;

// The request/reply link to the device over one serial port. Master/slave: every exchange
// writes a request and reads a reply, sending the request again while no valid reply comes,
// three times in all; on the caller's thread, blocking; a reply ends where the line goes quiet.
// Fixed buffers only: an exchange allocates nothing. Only requestStop() and clearStop() may be
// called from another thread than the one exchanging. The figures below are the tool's timing
// (LinkTiming::standard()); a link given another timing waits and repeats as that one says.
class FrameLink {
public:
    explicit FrameLink(std::unique_ptr<SerialPort> port,
                       LinkTiming timing = LinkTiming::standard());
    ~FrameLink(); // closes the port
    FrameLink(const FrameLink&) = delete;
    FrameLink& operator=(const FrameLink&) = delete;

    // Closes the port if open, then opens portName exclusively with the link's line settings
    // and time-outs, saving the port's own time-outs, and discards whatever the line had
    // received. When the port cannot be opened, leaves the link closed and tells why. The
    // pending resynchronisation survives a reopen.
    OpenOutcome openPort(std::string_view portName);

    // Cancels pending transfers, puts the saved time-outs back and closes. No-op when closed.
    void closePort();

    // Sends command, address and the first count bytes of data, and takes the device's answer:
    // a reply of at least three bytes (two header bytes, the payload and the CRC) whose CRC
    // checks and whose payload is exactly count bytes for ReadRam and ReadSettings, at least two
    // for ReadVersion, of any length for WriteSettings and ProgramMode. A reply of zero bytes
    // only, of any length, is none: a line held low delivers them and their CRC checks, while a
    // device's reply never starts 00 00 with a payload and CRC of zeros. Bytes received before a
    // request went out are never taken as its answer.
    // A missing or invalid reply is followed by the same request again, three in all; after an
    // invalid one the line is drained first, until 20 ms of quiet, at most 100 ms.
    // Returns true only when a valid answer arrived. A read then writes its payload over data
    // from the first byte: the count bytes, or for ReadVersion the first two (major, minor).
    // WriteSettings and ProgramMode leave data untouched, and so does every false. Returns
    // false at once, sending nothing, when the port is closed, the command is none of these
    // five, count exceeds 94 or data's size, or data has no room for the answer. A device
    // found gone closes the port.
    // Blocks at most 350 + 3 * (2 * (count + 6) + 50 + 350) + 2 * 100 ms: the drain of a
    // pending resynchronisation, three writes and reads, and the drains before two retries.
    // While a stop stands (requestStop), returns false with Stopped instead of draining or
    // sending the request again: at once, sending nothing, when the stop came before the
    // exchange began; otherwise after the write and read under way, with a resynchronisation
    // pending. An answer that arrived is taken all the same.
    bool exchangeFrame(std::uint8_t command, std::uint16_t address, std::uint8_t count,
                       std::span<std::uint8_t> data);

    // From any thread: the exchange under way, and every later one, ends at its next attempt
    // boundary with Stopped, until clearStop(). A write and read already begun run to their
    // time-outs, 2 * (count + 6) + 50 + 350 ms at most. Opening and closing ignore it.
    void requestStop() { stopRequested_.store(true, std::memory_order_relaxed); }
    // From any thread; exchanges run normally again. A stop requested before this is forgotten.
    void clearStop() { stopRequested_.store(false, std::memory_order_relaxed); }

    bool connected() const { return connected_; }
    LinkError lastError() const { return lastError_; }

private:
    bool stopRequested() const { return stopRequested_.load(std::memory_order_relaxed); }
    bool fail(LinkError error);
    std::size_t buildRequest(std::uint8_t command, std::uint16_t address, std::uint8_t count,
                             std::span<const std::uint8_t> data);
    LinkError judgeReply(const ExpectedReply& expected) const;
    // One read whose bytes are thrown away, under limits.
    void drainLine(const CommTimeouts& limits);

    std::unique_ptr<SerialPort> port_;
    LinkTiming timing_;
    std::array<std::uint8_t, frame::BufferSize> requestBuffer_{};
    std::array<std::uint8_t, frame::BufferSize> replyBuffer_{};
    std::uint32_t receivedCount_ = 0;
    CommTimeouts savedTimeouts_{};
    bool connected_ = false;
    bool resyncPending_ = false;
    LinkError lastError_ = LinkError::None;
    std::atomic<bool> stopRequested_ = false;
};

#pragma once

#include "CommTimeouts.h"
#include "DeviceCommands.h"
#include "SerialPort.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

// Why the last exchange failed; the windows show only their own messages, this is for tests
// and the log.
enum class LinkError {
    None,
    PortClosed,
    RequestTooLong,
    NoReply,
    BadCrc,
    ReplyTooLong,
    DeviceGone
};
const char* linkErrorText(LinkError error);

// The request/reply link to the device over one serial port. Master/slave: every exchange
// writes one request and reads one reply, on the caller's thread, blocking; a reply ends
// where the line goes quiet. Fixed buffers only: an exchange allocates nothing.
class FrameLink {
public:
    explicit FrameLink(std::unique_ptr<SerialPort> port);
    ~FrameLink(); // closes the port
    FrameLink(const FrameLink&) = delete;
    FrameLink& operator=(const FrameLink&) = delete;

    // Closes the port if open, then opens portName exclusively with the link's line settings
    // and time-outs, saving the port's own time-outs. Returns false, leaving the link closed,
    // when the port cannot be opened. The pending resynchronisation survives a reopen.
    bool openPort(std::string_view portName);

    // Cancels pending transfers, puts the saved time-outs back and closes. No-op when closed.
    void closePort();

    // Sends command, address and the first count bytes of data, and reads one reply. Returns
    // true only when a reply with a valid CRC and a payload that fits data arrived; the payload
    // (the reply less two header bytes and the CRC) then overwrites data from its first byte.
    // On false data is untouched. Returns false at once, sending nothing, when the port is
    // closed or count exceeds 94 or data's size. A device found gone closes the port.
    bool exchangeFrame(std::uint8_t command, std::uint16_t address, std::uint8_t count,
                       std::span<std::uint8_t> data);

    bool connected() const { return connected_; }
    bool resyncPending() const { return resyncPending_; }
    LinkError lastError() const { return lastError_; }

private:
    bool fail(LinkError error);

    std::unique_ptr<SerialPort> port_;
    std::array<std::uint8_t, frame::BufferSize> frameBuffer_{};
    std::uint32_t receivedCount_ = 0;
    CommTimeouts linkTimeouts_{};
    CommTimeouts savedTimeouts_{};
    bool connected_ = false;
    bool resyncPending_ = false;
    LinkError lastError_ = LinkError::None;
};

/*
 * Carries one request and its reply at a time over the serial port. exchangeFrame refuses what
 * cannot be sent, builds the frame once, then repeats write, read and judgeReply until a reply
 * passes or the attempts run out. Running out sets resyncPending_, which makes the next exchange
 * drain the line before it sends. Drains and replies share replyBuffer_, so a reply must be judged
 * and copied out before the next read.
 */
#include "FrameLink.h"

#include "Crc8.h"
#include "ExpectedReply.h"
#include "LinkLog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>

const char* linkErrorText(LinkError error)
{
    switch (error) {
    case LinkError::None:
        return "no error";
    case LinkError::PortClosed:
        return "port closed";
    case LinkError::UnknownCommand:
        return "command without a known answer";
    case LinkError::DoesNotFit:
        return "request does not fit the frame, or its answer the caller's buffer";
    case LinkError::NoReply:
        return "no reply after three attempts";
    case LinkError::BadCrc:
        return "reply with a bad CRC";
    case LinkError::WrongLength:
        return "reply of the wrong length for the request";
    case LinkError::ZeroBurst:
        return "reply of zero bytes only (a line held low)";
    case LinkError::DeviceGone:
        return "device gone";
    case LinkError::Stopped:
        return "stopped between attempts";
    }
    return "unknown";
}

FrameLink::FrameLink(std::unique_ptr<SerialPort> port, LinkTiming timing)
    : port_(std::move(port)), timing_(timing)
{
}

FrameLink::~FrameLink()
{
    closePort();
}

OpenOutcome FrameLink::openPort(std::string_view portName)
{
    // Must come before savedTimeouts_ is overwritten below, as closePort puts the old values back.
    if (connected_)
        closePort();
    if (OpenOutcome outcome = port_->open(portName); !outcome) {
        link_log::write(link_log::Channel::Outcome, "cannot open the port");
        return outcome;
    }
    // Read before the link sets its own, or closePort would restore the link's time-outs instead
    // of the port's.
    savedTimeouts_ = port_->timeouts();
    port_->setTimeouts(timing_.exchangeTimeouts());
    // The tail of a reply that an earlier program stopped reading, say.
    port_->flushInput();
    connected_ = true;
    return {};
}

void FrameLink::closePort()
{
    if (!connected_)
        return;
    port_->purge(SerialPort::Purge::ReceiveAbort);
    port_->setTimeouts(savedTimeouts_);
    port_->close();
    connected_ = false;
}

bool FrameLink::fail(LinkError error)
{
    lastError_ = error;
    if (link_log::enabled(link_log::Channel::Outcome)) {
        // snprintf returns the length it wanted, not the length it wrote, so the line must hold
        // the longest text: 17 + 65 characters and the terminator, 83 of 96.
        std::array<char, 96> line{};
        const int length =
            std::snprintf(line.data(), line.size(), "exchange failed: %s", linkErrorText(error));
        link_log::write(link_log::Channel::Outcome,
                        std::string_view(line.data(), static_cast<std::size_t>(length)));
    }
    return false;
}

// Relies on exchangeFrame having checked count against the frame limit and data's size. With count
// 25 the data fills bytes 5 to 29, the CRC is byte 30 and the length is 31.
std::size_t FrameLink::buildRequest(std::uint8_t command, std::uint16_t address, std::uint8_t count,
                                    std::span<const std::uint8_t> data)
{
    requestBuffer_[0] = frame::StartByte;
    requestBuffer_[1] = command;
    requestBuffer_[2] = static_cast<std::uint8_t>(address >> 8);
    requestBuffer_[3] = static_cast<std::uint8_t>(address & 0xFF);
    requestBuffer_[4] = count;
    std::copy_n(data.begin(), count, requestBuffer_.begin() + 5);
    requestBuffer_[5 + count] = Crc8(requestBuffer_.data(), 5u + count);
    return count + frame::RequestOverhead;
}

LinkError FrameLink::judgeReply(const ExpectedReply& expected) const
{
    if (receivedCount_ == 0)
        return LinkError::NoReply;
    // Zeros check to a CRC of zero at any length, so a line held low would pass for any answer.
    const auto received = std::span(replyBuffer_).first(receivedCount_);
    if (std::all_of(received.begin(), received.end(), [](std::uint8_t b) { return b == 0; }))
        return LinkError::ZeroBurst;
    // Run over a frame that includes its own CRC byte, the CRC comes to zero when the frame is
    // intact.
    if (Crc8(replyBuffer_.data(), receivedCount_) != 0)
        return LinkError::BadCrc;
    // The CRC alone proves little: two replies run together check as well.
    if (receivedCount_ < std::uint32_t{frame::ReplyOverhead})
        return LinkError::WrongLength;
    // For ReadSettings with count 25 a reply must have 28 bytes. Two of them run together make 56,
    // a payload of 53, and are refused here.
    const std::size_t payload = receivedCount_ - frame::ReplyOverhead;
    if (payload < expected.minPayload || payload > expected.maxPayload)
        return LinkError::WrongLength;
    return LinkError::None;
}

void FrameLink::drainLine(const CommTimeouts& limits)
{
    port_->setTimeouts(limits);
    // Overwrites the last reply, so it may run only once that reply has been judged.
    const std::size_t drained = port_->read(replyBuffer_.data(), replyBuffer_.size());
    port_->setTimeouts(timing_.exchangeTimeouts());
    link_log::writeBytes(link_log::Channel::Frames, "drained", replyBuffer_.data(), drained);
}

bool FrameLink::exchangeFrame(std::uint8_t command, std::uint16_t address, std::uint8_t count,
                              std::span<std::uint8_t> data)
{
    if (!connected_)
        return fail(LinkError::PortClosed);
    const std::optional<ExpectedReply> expected = expectedReply(command, count);
    if (!expected)
        return fail(LinkError::UnknownCommand);
    // The last test matters for ReadVersion: its request carries one data byte, but the answer
    // delivers two.
    if (count > frame::MaxRequestData || count > data.size() || expected->delivered > data.size())
        return fail(LinkError::DoesNotFit);

    // Tested before the drain, so a standing stop costs no wait and leaves resyncPending_ as it
    // was.
    if (stopRequested())
        return fail(LinkError::Stopped);

    if (resyncPending_) {
        // Whatever the device is still sending after the last failure is read and thrown away.
        port_->purge(SerialPort::Purge::TransmitAbort);
        drainLine(timing_.exchangeTimeouts());
    }
    const std::size_t requestLength = buildRequest(command, address, count, data);

    // Starting from NoReply lets the first attempt skip the drain for invalid replies.
    LinkError outcome = LinkError::NoReply;
    for (int attempt = 0; attempt < timing_.attempts && outcome != LinkError::None; ++attempt) {
        if (stopRequested()) {
            // A request that went out may still be answered: the next exchange drains that.
            resyncPending_ = resyncPending_ || attempt > 0;
            return fail(LinkError::Stopped);
        }
        // The rest of an invalid reply (one cut by a pause, say) is read away first, or it
        // would run into the answer.
        if (outcome != LinkError::NoReply)
            drainLine(timing_.drainTimeouts());
        // Whatever came before the request is no answer to it: a late reply to an earlier
        // request, or a frame the device sent unasked.
        port_->flushInput();
        link_log::writeBytes(link_log::Channel::Frames, "request", requestBuffer_.data(),
                             requestLength);
        port_->write(requestBuffer_.data(), requestLength);
        receivedCount_ =
            static_cast<std::uint32_t>(port_->read(replyBuffer_.data(), replyBuffer_.size()));
        link_log::writeBytes(link_log::Channel::Frames, "reply", replyBuffer_.data(),
                             receivedCount_);
        // Leaves before judging, so even a complete reply does not count once the device is gone.
        if (port_->deviceGone())
            break;
        outcome = judgeReply(*expected);
    }

    if (port_->deviceGone()) {
        // Later exchanges then fail with PortClosed until openPort succeeds.
        closePort();
        return fail(LinkError::DeviceGone);
    }
    if (outcome != LinkError::None) {
        if (outcome != LinkError::NoReply)
            port_->purge(SerialPort::Purge::TransmitAbort);
        resyncPending_ = true;
        return fail(outcome);
    }
    // Skips the two header bytes: for ReadVersion, reply bytes 2 and 3 become data[0] and data[1].
    // This is the only write to data, so every failure leaves it as it was.
    std::copy_n(replyBuffer_.begin() + 2, expected->delivered, data.begin());
    resyncPending_ = false;
    lastError_ = LinkError::None;
    return true;
}

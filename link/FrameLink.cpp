#include "FrameLink.h"

#include "Crc8.h"
#include "LinkLog.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int Attempts = 3;

// 20 ms of quiet ends a reply; a read of 100 bytes gives up after 3 * 100 + 50 = 350 ms.
constexpr CommTimeouts LinkTimeoutValues{
    .readInterval = 20,
    .readTotalMultiplier = 3,
    .readTotalConstant = 50,
    .writeTotalMultiplier = 2,
    .writeTotalConstant = 50,
};

} // namespace

const char* linkErrorText(LinkError error)
{
    switch (error) {
    case LinkError::None:
        return "no error";
    case LinkError::PortClosed:
        return "port closed";
    case LinkError::RequestTooLong:
        return "request does not fit the frame or the caller's buffer";
    case LinkError::NoReply:
        return "no reply after three attempts";
    case LinkError::BadCrc:
        return "reply with a bad CRC";
    case LinkError::ReplyTooLong:
        return "reply longer than the request's answer";
    case LinkError::DeviceGone:
        return "device gone";
    }
    return "unknown";
}

FrameLink::FrameLink(std::unique_ptr<SerialPort> port) : port_(std::move(port)) {}

FrameLink::~FrameLink()
{
    closePort();
}

bool FrameLink::openPort(std::string_view portName)
{
    if (connected_)
        closePort();
    if (!port_->open(portName)) {
        link_log::write(link_log::Channel::Outcome, "cannot open the port");
        return false;
    }
    savedTimeouts_ = port_->timeouts();
    linkTimeouts_ = LinkTimeoutValues;
    port_->setTimeouts(linkTimeouts_);
    connected_ = true;
    return true;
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
        std::array<char, 96> line{};
        const int length =
            std::snprintf(line.data(), line.size(), "exchange failed: %s", linkErrorText(error));
        link_log::write(link_log::Channel::Outcome,
                        std::string_view(line.data(), static_cast<std::size_t>(length)));
    }
    return false;
}

bool FrameLink::exchangeFrame(std::uint8_t command, std::uint16_t address, std::uint8_t count,
                              std::span<std::uint8_t> data)
{
    if (!connected_)
        return fail(LinkError::PortClosed);
    if (count > frame::MaxRequestData || count > data.size())
        return fail(LinkError::RequestTooLong);

    if (resyncPending_) {
        // Whatever the device is still sending is read and thrown away.
        port_->purge(SerialPort::Purge::TransmitAbort);
        const std::size_t drained = port_->read(frameBuffer_.data(), frameBuffer_.size());
        link_log::writeBytes(link_log::Channel::Frames, "drained", frameBuffer_.data(), drained);
    }

    frameBuffer_[0] = frame::StartByte;
    frameBuffer_[1] = command;
    frameBuffer_[2] = static_cast<std::uint8_t>(address >> 8);
    frameBuffer_[3] = static_cast<std::uint8_t>(address & 0xFF);
    frameBuffer_[4] = count;
    std::copy_n(data.begin(), count, frameBuffer_.begin() + 5);
    frameBuffer_[5 + count] = Crc8(frameBuffer_.data(), 5u + count);
    const std::size_t requestLength = count + frame::RequestOverhead;

    // A retry follows only a read that returned nothing, so the buffer still holds the
    // request and it goes out again unchanged.
    receivedCount_ = 0;
    for (int attempt = 0; attempt < Attempts && receivedCount_ == 0; ++attempt) {
        link_log::writeBytes(link_log::Channel::Frames, "request", frameBuffer_.data(),
                             requestLength);
        port_->write(frameBuffer_.data(), requestLength);
        receivedCount_ =
            static_cast<std::uint32_t>(port_->read(frameBuffer_.data(), frameBuffer_.size()));
    }
    link_log::writeBytes(link_log::Channel::Frames, "reply", frameBuffer_.data(), receivedCount_);

    if (port_->deviceGone()) {
        closePort();
        return fail(LinkError::DeviceGone);
    }
    if (receivedCount_ == 0) {
        resyncPending_ = true;
        return fail(LinkError::NoReply);
    }
    if (Crc8(frameBuffer_.data(), receivedCount_) != 0) {
        port_->purge(SerialPort::Purge::TransmitAbort);
        resyncPending_ = true;
        return fail(LinkError::BadCrc);
    }
    // A reply longer than the caller expects is no answer to this request: two replies run
    // together (a late one and the right one) also check to a zero CRC, and cutting them to
    // fit would hand the caller the wrong bytes.
    const std::size_t payload =
        receivedCount_ > frame::ReplyOverhead ? receivedCount_ - frame::ReplyOverhead : 0;
    if (payload > data.size()) {
        port_->purge(SerialPort::Purge::TransmitAbort);
        resyncPending_ = true;
        return fail(LinkError::ReplyTooLong);
    }
    std::copy_n(frameBuffer_.begin() + 2, payload, data.begin());
    resyncPending_ = false;
    lastError_ = LinkError::None;
    return true;
}

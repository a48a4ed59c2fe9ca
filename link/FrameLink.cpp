#include "FrameLink.h"

#include "Crc8.h"
#include "LinkLog.h"

#include <QByteArray>

#include <algorithm>

namespace {

constexpr int Attempts = 3;

// 20 ms of quiet ends a reply; a read of 100 bytes gives up after 3 * 100 + 50 = 350 ms.
constexpr CommTimeouts LinkTimeoutValues{
    .ReadIntervalTimeout = 20,
    .ReadTotalTimeoutMultiplier = 3,
    .ReadTotalTimeoutConstant = 50,
    .WriteTotalTimeoutMultiplier = 2,
    .WriteTotalTimeoutConstant = 50,
};

QByteArray hex(const std::uint8_t* bytes, std::size_t length)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes),
                                   static_cast<qsizetype>(length))
        .toHex(' ');
}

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

FrameLink::FrameLink(std::unique_ptr<SerialPort> port) : PortHandle(std::move(port)) {}

FrameLink::~FrameLink()
{
    ClosePort();
}

bool FrameLink::OpenPort(std::string_view portName)
{
    if (Connected)
        ClosePort();
    if (!PortHandle->open(portName)) {
        qCDebug(lcLink) << "cannot open" << QByteArray(portName.data(), portName.size());
        return false;
    }
    SavedTimeouts = PortHandle->timeouts();
    LinkTimeouts = LinkTimeoutValues;
    PortHandle->setTimeouts(LinkTimeouts);
    Connected = true;
    return true;
}

void FrameLink::ClosePort()
{
    if (!Connected)
        return;
    PortHandle->purge(SerialPort::Purge::ReceiveAbort);
    PortHandle->setTimeouts(SavedTimeouts);
    PortHandle->close();
    Connected = false;
}

bool FrameLink::fail(LinkError error)
{
    lastError_ = error;
    qCDebug(lcLink) << "exchange failed:" << linkErrorText(error);
    return false;
}

bool FrameLink::ExchangeFrame(std::uint8_t command, std::uint16_t address, std::uint8_t count,
                              std::span<std::uint8_t> data)
{
    if (!Connected)
        return fail(LinkError::PortClosed);
    if (count > frame::MaxRequestData || count > data.size())
        return fail(LinkError::RequestTooLong);

    if (ResyncPending) {
        // Whatever the device is still sending is read and thrown away.
        PortHandle->purge(SerialPort::Purge::TransmitAbort);
        const std::size_t drained = PortHandle->read(FrameBuffer.data(), FrameBuffer.size());
        qCDebug(lcLinkRaw) << "drained" << hex(FrameBuffer.data(), drained);
    }

    FrameBuffer[0] = frame::StartByte;
    FrameBuffer[1] = command;
    FrameBuffer[2] = static_cast<std::uint8_t>(address >> 8);
    FrameBuffer[3] = static_cast<std::uint8_t>(address & 0xFF);
    FrameBuffer[4] = count;
    std::copy_n(data.begin(), count, FrameBuffer.begin() + 5);
    FrameBuffer[5 + count] = Crc8(FrameBuffer.data(), 5u + count);
    const std::size_t requestLength = count + frame::RequestOverhead;

    // A retry follows only a read that returned nothing, so the buffer still holds the
    // request and it goes out again unchanged.
    ReceivedCount = 0;
    for (int attempt = 0; attempt < Attempts && ReceivedCount == 0; ++attempt) {
        qCDebug(lcLinkRaw) << "request" << hex(FrameBuffer.data(), requestLength);
        PortHandle->write(FrameBuffer.data(), requestLength);
        ReceivedCount =
            static_cast<std::uint32_t>(PortHandle->read(FrameBuffer.data(), FrameBuffer.size()));
    }
    qCDebug(lcLinkRaw) << "reply" << hex(FrameBuffer.data(), ReceivedCount);

    if (PortHandle->deviceGone()) {
        ClosePort();
        return fail(LinkError::DeviceGone);
    }
    if (ReceivedCount == 0) {
        ResyncPending = true;
        return fail(LinkError::NoReply);
    }
    if (Crc8(FrameBuffer.data(), ReceivedCount) != 0) {
        PortHandle->purge(SerialPort::Purge::TransmitAbort);
        ResyncPending = true;
        return fail(LinkError::BadCrc);
    }
    // A reply longer than the caller expects is no answer to this request: two replies run
    // together (a late one and the right one) also check to a zero CRC, and cutting them to
    // fit would hand the caller the wrong bytes.
    const std::size_t payload =
        ReceivedCount > frame::ReplyOverhead ? ReceivedCount - frame::ReplyOverhead : 0;
    if (payload > data.size()) {
        PortHandle->purge(SerialPort::Purge::TransmitAbort);
        ResyncPending = true;
        return fail(LinkError::ReplyTooLong);
    }
    std::copy_n(FrameBuffer.begin() + 2, payload, data.begin());
    ResyncPending = false;
    lastError_ = LinkError::None;
    return true;
}

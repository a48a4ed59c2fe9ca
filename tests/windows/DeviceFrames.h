#pragma once

// Reading what reached the simulator.

#include "DeviceCommands.h"
#include "SimulatedDevice.h"
#include "TestFrames.h"

#include <QByteArray>
#include <QStringList>

// The request frames the simulator has received from the index first on, in hex.
inline QStringList framesReceived(const sim::SimulatedDevice& device, std::size_t first = 0)
{
    const auto frames = device.receivedFrames();
    QStringList hex;
    for (std::size_t i = first; i < frames.size(); ++i)
        hex << QByteArray(reinterpret_cast<const char*>(frames[i].data()),
                          qsizetype(frames[i].size()))
                   .toHex();
    return hex;
}

// A request as the tool sends it, in hex.
inline QString requestHex(std::uint8_t command, std::uint16_t address, const Bytes& data)
{
    const Bytes frame = requestFrame(command, address, data);
    return QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())).toHex();
}

// A read of the whole settings block into a block of its own, whose zeros go out as the
// request's data, in hex.
inline QString separateSettingsReadHex()
{
    return requestHex(ReadSettings, exchange::SettingsAddress, Bytes(SettingsBlockSize, 0));
}

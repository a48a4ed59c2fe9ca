#pragma once

#include "DeviceCommands.h"
#include "FrameLink.h"
#include "LiveDataMap.h"
#include "OpenOutcome.h"
#include "SettingsBlock.h"

#include <array>
#include <cstdint>
#include <optional>

// How a request of the device session went. A request cancelled before it ran, or stopped
// between attempts, fails with LinkError::Stopped.
struct RequestOutcome {
    bool ok = false;
    LinkError error = LinkError::None;
    bool portOpen = false; // after the request: a device found gone closes the port
};

// A read's outcome and, when ok, the bytes the module answered; zeros otherwise.
template <typename Bytes> struct ReadOutcome : RequestOutcome {
    Bytes bytes{};
};

using FirmwareVersion = std::array<std::uint8_t, 2>; // major, minor
using ProgramStatusBytes = std::array<std::uint8_t, exchange::ProgramStatusCount>;

using VersionRead = ReadOutcome<FirmwareVersion>;
using SettingsRead = ReadOutcome<SettingsBytes>;
using MixtureRead = ReadOutcome<std::uint8_t>;
using LiveWindowRead = ReadOutcome<LiveWindowBytes>;
using ProgramStatusRead = ReadOutcome<ProgramStatusBytes>;

// A port opened and the module behind it asked for its version: ok only when both went well. When
// the port did not open, error is PortClosed and opened says why.
struct OpenResult : VersionRead {
    // nullopt when the request was cancelled before the port was tried.
    std::optional<OpenOutcome> opened;
};

#pragma once

#include "DeviceCommands.h"
#include "FrameLink.h"

#include <array>

// Starts a calibration procedure on the device, or resets the programming and stops a running
// one (ProgramReset). True when the device acknowledged; the caller reports a failure.
inline bool sendProgramMode(FrameLink& link, ProgramProcedure procedure)
{
    std::array<std::uint8_t, exchange::ProgramModeCount> data{procedure};
    return link.exchangeFrame(ProgramMode, exchange::ProgramModeAddress, exchange::ProgramModeCount,
                              data);
}

#pragma once

#include "DeviceCommands.h"
#include "Porta_serial.h"

#include <array>

// Starts a calibration procedure on the device, or resets the programming and stops a running
// one (ProgramReset). True when the device acknowledged; the caller reports a failure.
inline bool sendProgramMode(ProgramProcedure procedure)
{
    std::array<std::uint8_t, exchange::ProgramModeCount> data{procedure};
    return Form2->ExchangeFrame(ProgramMode, exchange::ProgramModeAddress,
                                exchange::ProgramModeCount, data);
}

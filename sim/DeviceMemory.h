#pragma once

#include "DeviceCommands.h"

#include <array>
#include <cstdint>

namespace sim {

// Setting addresses 1..25: byte i of the block is address i + 1.
using SettingsBlock = std::array<std::uint8_t, SettingsBlockSize>;

// The RAM the tool can read. Addresses past its end read as 0.
using Ram = std::array<std::uint8_t, 256>;

// A new device's settings, chosen to read back in the tool as round, plausible figures.
inline constexpr SettingsBlock FactorySettings = {
    0x00,                               // nothing learnt, every switch off
    0x5A,                               // carried through
    16,                                 // mixture correction: 25 %
    32,                                 // correction limit: 50 %
    0x56, 0xAC,                         // idle period 44118: 850 RPM
    0x0C, 0x22, 0x38, 0x4E, 0x64, 0x7A, // carried through
    0xC4, 0x04,                         // cold-start injection 1220 x 0.82 ms: 1000 ms
    24,                                 // initial mixture: 37.5 %
    91,                                 // correction up to 35 degC
    91,                                 // engine heating up to 35 degC
    131,                                // cold start up to 20 degC
    0xFA, 0x00,                         // minimum variation 250 x 0.8 us: 200 us
    0,                                  // extra time at 20 ms: 0 %
    6,                                  // extra injection: 9.375 %
    23,                                 // lambda reference: 450 mV
    0x03,                               // carried through
    238,                                // adjustment time 238 x 0.21 s: 49 s
};

} // namespace sim

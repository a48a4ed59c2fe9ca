#pragma once

#include "DeviceCommands.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The device's 25 setting bytes , moved whole: byte i is
// device address i + 1. Two-byte quantities are little-endian. Bytes 1, 6 to 11 and 23 mean
// nothing to the tool and go back to the device as they came.
using SettingsBytes = std::array<std::uint8_t, SettingsBlockSize>;

// Byte offsets in the block; for a two-byte quantity the offset of its low byte.
namespace settings {
inline constexpr std::size_t FeatureByte = 0;
inline constexpr std::size_t MixtureCorrection = 2; // written alone by the programming dialog
inline constexpr std::size_t CorrectionLimit = 3;
inline constexpr std::size_t IdlePeriod = 4;
inline constexpr std::size_t StartInjection = 12;
inline constexpr std::size_t StartMixture = 14;
inline constexpr std::size_t CorrectionTemperature = 15;
inline constexpr std::size_t HeatingTemperature = 16;
inline constexpr std::size_t ColdStartTemperature = 17;
inline constexpr std::size_t MinimumVariation = 18;
inline constexpr std::size_t ExtraTime = 20;
inline constexpr std::size_t ExtraInjection = 21;
inline constexpr std::size_t LambdaReference = 22;
inline constexpr std::size_t AdjustTime = 24;
} // namespace settings

// Bits of the feature byte. Bits 0 and 1 are the device's own status, shown by lights; the
// tool changes only the four switch bits 4 to 7, and bits 2 and 3 not at all.
namespace feature {
inline constexpr std::uint8_t MapProgrammed = learnt::Map;              // light map_prg
inline constexpr std::uint8_t LambdaIdleProgrammed = learnt::LambdaRpm; // light rpm_prg
inline constexpr std::uint8_t SlowLambda = 0x10;                        // switch sonda_en
inline constexpr std::uint8_t WideBand = 0x20;                          // switch banda_larga
inline constexpr std::uint8_t FastAcceleration = 0x40;                  // switch acel_rapida_en
inline constexpr std::uint8_t ColdEngine = 0x80;                        // switch heat_en
inline constexpr std::uint8_t DeviceOwned = 0x0F; // bits 0 to 3: the device's, never the tool's
} // namespace feature

// The feature byte Gravar writes: the switch bits of flags, and bits 0 to 3 as the device holds
// them in deviceByte, for a learning or a reset since the last Ler may have changed them.
constexpr std::uint8_t featureByteToWrite(std::uint8_t flags, std::uint8_t deviceByte)
{
    return static_cast<std::uint8_t>((flags & ~feature::DeviceOwned) |
                                     (deviceByte & feature::DeviceOwned));
}

// featureFlags_ with one switch bit set or cleared, every other bit kept.
constexpr std::uint8_t withFeature(std::uint8_t flags, std::uint8_t bit, bool on)
{
    return static_cast<std::uint8_t>(on ? flags | bit : flags & ~bit);
}

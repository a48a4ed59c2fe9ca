#pragma once

#include <cstdint>

// Command codes the tool sends in byte 1 of a request frame, and the addresses and counts
// of every exchange it makes. The device answers each request with one reply frame.
enum DeviceCommand : std::uint8_t {
    ReadRam = 0x00,       // live RAM, device to tool
    ReadSettings = 0x01,  // setting bytes, device to tool
    ReadVersion = 0x03,   // firmware version: payload byte 0 major, byte 1 minor
    WriteSettings = 0x04, // setting bytes, tool to device
    ProgramMode = 0x0D,   // start or stop a calibration procedure
};

namespace frame {
inline constexpr std::uint8_t StartByte = 0xF3;
inline constexpr int BufferSize = 100;
inline constexpr int RequestOverhead = 6; // start, command, address high/low, count, CRC
inline constexpr int MaxRequestData = BufferSize - RequestOverhead; // 94
inline constexpr int ReplyOverhead = 3;                             // two header bytes and the CRC
} // namespace frame

namespace exchange {
// Settings block: device addresses 1..25, moved whole.
inline constexpr std::uint16_t SettingsAddress = 1;
inline constexpr std::uint8_t SettingsCount = 25;
// The mixture correction, written alone by the programming dialog.
inline constexpr std::uint16_t MixtureAddress = 3;
inline constexpr std::uint8_t MixtureCount = 1;
// Firmware version query.
inline constexpr std::uint16_t VersionAddress = 1;
inline constexpr std::uint8_t VersionCount = 1;
// Live RAM windows and the calibration status.
inline constexpr std::uint16_t LiveWindowPeriodic = 67;
inline constexpr std::uint16_t LiveWindowSensors = 72;
inline constexpr std::uint8_t LiveWindowCount = 10;
inline constexpr std::uint16_t ProgramStatusAddress = 100;
inline constexpr std::uint8_t ProgramStatusCount = 2;
// ProgramMode: address 1, one data byte selecting the procedure.
inline constexpr std::uint16_t ProgramModeAddress = 1;
inline constexpr std::uint8_t ProgramModeCount = 1;
} // namespace exchange

// Data byte of ProgramMode.
enum ProgramProcedure : std::uint8_t {
    ProgramReset = 0,     // reset the programming; also stops a running procedure
    ProgramLambdaRpm = 1, // lambda sensor and idle RPM learning
    ProgramMap = 2,       // MAP sensor learning
};

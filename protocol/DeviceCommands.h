#pragma once

#include <cstddef>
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

// The device's setting bytes, device addresses 1..25, always moved whole.
inline constexpr std::size_t SettingsBlockSize = 25;

namespace exchange {
inline constexpr std::uint16_t SettingsAddress = 1;
inline constexpr std::uint8_t SettingsCount = SettingsBlockSize;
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

// Bits 0 and 1 of settings byte 0: what the device has learnt. A completed learning procedure
// sets its bit; ProgramReset clears both.
namespace learnt {
inline constexpr std::uint8_t Map = 0x01;
inline constexpr std::uint8_t LambdaRpm = 0x02;
} // namespace learnt

// Bits of ProgramStatus, the first byte at RAM address 100, while a procedure runs; the other
// bits and the second byte carry nothing the tool uses.
namespace programStatus {
inline constexpr std::uint8_t MapLearningRunning = 0x01;
inline constexpr std::uint8_t DriverActionsRequested = 0x02; // air conditioning on, in Drive
inline constexpr std::uint8_t LambdaRpmLearningRunning = 0x40;
} // namespace programStatus

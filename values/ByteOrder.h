#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The device stores two-byte quantities little-endian: the lower address holds the low byte.
inline std::uint16_t littleEndianWord(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset + 1] * 256 + bytes[offset]);
}

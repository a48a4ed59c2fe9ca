#pragma once

#include <cstdint>

// CRC-8/SMBUS: width 8, polynomial 0x07, initial value 0x00, not reflected, no final XOR.
// Catalogue check value: Crc8("123456789") == 0xF4. A frame followed by its CRC has CRC 0.
std::uint8_t Crc8(const std::uint8_t* bytes, std::uint32_t length);

/*
 * Computes the CRC bit by bit, highest bit first, without a table; a length of 0 gives 0.
 */
#include "Crc8.h"

std::uint8_t Crc8(const std::uint8_t* bytes, std::uint32_t length)
{
    std::uint8_t crc = 0x00;
    for (std::uint32_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        // A single byte 0x01 reaches 0x80 after seven shifts, and the eighth turns it into 0x07.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? static_cast<std::uint8_t>((crc << 1) ^ 0x07)
                               : static_cast<std::uint8_t>(crc << 1);
    }
    return crc;
}

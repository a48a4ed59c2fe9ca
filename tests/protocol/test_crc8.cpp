// The CRC-8 variant checked against its catalogue value and the frame property the link uses.

#include "Crc8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

TEST(Crc8, CatalogueVectors)
{
    const std::string digits = "123456789";
    EXPECT_EQ(Crc8(reinterpret_cast<const std::uint8_t*>(digits.data()), 9), 0xF4);
    const Bytes zero{0x00};
    EXPECT_EQ(Crc8(zero.data(), 1), 0x00);
    EXPECT_EQ(Crc8(nullptr, 0), 0x00);
    // A frame followed by its own CRC checks to zero.
    Bytes frame{0xF3, 0x01, 0x02, 0xAB};
    frame.push_back(Crc8(frame.data(), 4));
    EXPECT_EQ(Crc8(frame.data(), 5), 0x00);
}

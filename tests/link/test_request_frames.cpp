// Request frames checked against independently worked vectors.

#include "Crc8.h"
#include "DeviceCommands.h"
#include "FrameLink.h"
#include "ScriptedPort.h"
#include "TestFrames.h"

#include <gtest/gtest.h>

// One vector: the arguments for an exchange and the full frame they must produce. In the expected
// bytes, 0xF3 comes first, then the command, the address high byte first, the data count, the data
// and a checksum byte.
struct RequestCase {
    const char* name;
    std::uint8_t command;
    std::uint16_t address;
    Bytes data;
    Bytes expected;
};

class RequestFrame : public testing::TestWithParam<RequestCase> {};

TEST_P(RequestFrame, IsExactOnTheWire)
{
    const RequestCase& c = GetParam();
    // Declared before the link, which owns the port that fills it, so the log outlives both.
    ScriptedPort::Log log;
    FrameLink link(std::make_unique<ScriptedPort>(log));
    ASSERT_TRUE(link.openPort("pts/0"));
    Bytes data = c.data;
    data.resize(c.data.size() + 2); // room for any answer, the version's two bytes included
    // The count comes from the case, not from the enlarged buffer, so the two spare bytes must not
    // appear in the frame. The result is ignored: only the first write is compared.
    link.exchangeFrame(c.command, c.address, static_cast<std::uint8_t>(c.data.size()), data);
    ASSERT_FALSE(log.writes.empty());
    EXPECT_EQ(log.writes[0], c.expected);
}

// HighAddress has two different address bytes, so a swap would show: 0x1234 goes out as 0x12,
// 0x34. It also covers a frame without data, 6 bytes long.
INSTANTIATE_TEST_SUITE_P(
    Vectors, RequestFrame,
    testing::Values(
        RequestCase{"Version", ReadVersion, 1, {0x00}, {0xF3, 0x03, 0x00, 0x01, 0x01, 0x00, 0x9C}},
        RequestCase{"Reset", ProgramMode, 1, {0}, {0xF3, 0x0D, 0x00, 0x01, 0x01, 0x00, 0xCE}},
        RequestCase{"LambdaRpm", ProgramMode, 1, {1}, {0xF3, 0x0D, 0x00, 0x01, 0x01, 0x01, 0xC9}},
        RequestCase{"Map", ProgramMode, 1, {2}, {0xF3, 0x0D, 0x00, 0x01, 0x01, 0x02, 0xC0}},
        RequestCase{
            "Status", ReadRam, 100, {0, 0}, {0xF3, 0x00, 0x00, 0x64, 0x02, 0x00, 0x00, 0x00}},
        RequestCase{"HighAddress", ReadRam, 0x1234, {}, {0xF3, 0x00, 0x12, 0x34, 0x00, 0x76}}),
    [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

TEST(RequestFrameLength, SettingsReadIsThirtyOneBytes)
{
    ScriptedPort::Log log;
    FrameLink link(std::make_unique<ScriptedPort>(log));
    ASSERT_TRUE(link.openPort("pts/0"));
    Bytes block(25);
    // The values run from 0 to 24 * 7 = 168, all different, so a lost or moved byte shows.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 7);
    link.exchangeFrame(ReadSettings, 1, 25, block);
    ASSERT_FALSE(log.writes.empty());
    const Bytes& frame = log.writes[0];
    // 5 bytes before the data, 25 of data and 1 checksum byte make 31.
    ASSERT_EQ(frame.size(), 31u);
    EXPECT_EQ(Bytes(frame.begin() + 5, frame.begin() + 30), block);
    // Run over the frame with its own checksum at the end, the CRC comes to zero.
    EXPECT_EQ(Crc8(frame.data(), 31), 0x00);
}

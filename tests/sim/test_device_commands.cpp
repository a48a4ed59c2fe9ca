/*
 * Sends request frames to the simulated device over its line and compares the replies, byte for
 * byte or as converted figures. The fixture starts the device and opens the port for each test, so
 * the device's state and counters begin afresh. Tests change or inspect the device directly
 * through its object and use the port for what the tool would see. Settings addresses start at 1
 * while the block is indexed from 0, so address a is index a - 1 throughout.
 */
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using sim::SettingsBlock;

// Settings whose byte at address a is a, so that every reply shows where its bytes came from.
SettingsBlock addressPattern()
{
    SettingsBlock settings{};
    for (std::size_t i = 0; i < settings.size(); ++i)
        settings[i] = std::uint8_t(i + 1);
    return settings;
}

// Drops the two bytes before the payload and the CRC after it, so the reply must have at least 3
// bytes; an acknowledgement of exactly 3 gives an empty payload.
Bytes payloadOf(const Bytes& reply)
{
    return {reply.begin() + 2, reply.end() - 1};
}

using DeviceCommands = SimulatorTest;

TEST_F(DeviceCommands, ReadVersionReportsMajorAndMinor)
{
    // Written out as literal bytes, so the request does not depend on the requestFrame helper.
    const Bytes request{0xF3, 0x03, 0x00, 0x01, 0x01, 0x00, 0x9C}; // as the tool sends it
    EXPECT_EQ(port->exchange(request), replyFrame(0x03, {2, 7}));
    device.setVersion({3, 12});
    EXPECT_EQ(port->exchange(request), replyFrame(0x03, {3, 12}));
}

struct Window {
    std::uint16_t address;
    std::uint8_t count;
    Bytes payload;
};

TEST_F(DeviceCommands, ReadSettingsReturnsCountBytesFromTheAddress)
{
    device.setSettings(addressPattern());
    Bytes all(25);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = std::uint8_t(i + 1);
    const std::vector<Window> windows = {
        {1, 25, all},
        {3, 1, {3}},
        {0, 3, {0, 1, 2}},       // address 0 is no setting
        {24, 4, {24, 25, 0, 0}}, // nor is anything past 25
        {300, 2, {0, 0}},
        {5, 0, {}},
    };
    // The number of data bytes in the request sets how many come back. They are filled with 0xEE,
    // a value no expected payload contains, so an echo of the request would show.
    for (const Window& w : windows)
        EXPECT_EQ(port->exchange(requestFrame(0x01, w.address, Bytes(w.count, 0xEE))),
                  replyFrame(0x01, w.payload))
            << "address " << w.address << " count " << int(w.count);
}

// Expected values in the units a user reads. The two strings are compared after rounding to whole
// numbers, as several raw values can give the same figure.
struct Figures {
    const char* name;
    bool otherCar; // the cable went to another car before the read
    std::uint8_t featureByte;
    double limitPercent;
    const char* idleRpm;
    const char* coldStartMs;
    double mixturePercent;
    Bytes thermistors; // correction, heating and cold-start temperatures
    double variationUs;
    int lambdaMv;
    int adjustmentS;
};

TEST_F(DeviceCommands, SettingsOfANewDeviceAndOfAnotherCarReadBackAsPlausibleFigures)
{
    // The order matters: both rows use one device, and changeModule in the second is not undone.
    const Figures cases[] = {
        // Nothing learnt, switches off; 35, 35 and 20 degC.
        {"a new device", false, 0x00, 50.0, "850", "1000", 37.5, {91, 91, 131}, 200.0, 450, 49},
        // Both learnt, every switch on; 45, 55 and 30 degC.
        {"another car", true, 0xF3, 40.625, "950", "1500", 20.3125, {69, 52, 104}, 1000.0, 490, 30},
    };
    const auto format = [](const char* format, double value) {
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        return std::string(text);
    };
    for (const Figures& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherCar)
            device.changeModule();
        const Bytes b = payloadOf(port->exchange(requestFrame(0x01, 1, Bytes(25, 0))));
        ASSERT_EQ(b.size(), 25u);
        EXPECT_EQ(b[0], c.featureByte);
        EXPECT_EQ(b[3] * 100.0 / 64, c.limitPercent) << "correction limit %";
        // Two-byte values come low byte first. A raw 44118 gives 120,000,000 / (44118 * 3.2) =
        // 849.99, which prints as 850.
        EXPECT_EQ(format("%.0f", 2.0 * (60'000'000 / ((b[5] * 256 + b[4]) * 3.2))), c.idleRpm);
        EXPECT_EQ(format("%.0f", (b[13] * 256 + b[12]) * 0.82), c.coldStartMs);
        EXPECT_EQ(b[14] * 100.0 / 64, c.mixturePercent) << "initial mixture %";
        EXPECT_LE(b[14], b[3]) << "the initial mixture within the correction limit";
        EXPECT_LE(b[2], b[3]) << "the mixture correction within the correction limit";
        EXPECT_EQ((Bytes{b[15], b[16], b[17]}), c.thermistors);
        EXPECT_EQ((b[19] * 256 + b[18]) * 0.8, c.variationUs) << "minimum variation us";
        // Integer division cuts the fraction off: a raw 23 gives 115000 / 255 = 450.98, so 450.
        EXPECT_EQ(b[22] * 5000 / 255, c.lambdaMv) << "lambda mV";
        // The cast cuts off as well: a raw 234 gives 49.14, so 49.
        EXPECT_EQ(int(b[24] * 0.21), c.adjustmentS) << "adjustment s";
        for (const int carried : {1, 6, 7, 8, 9, 10, 11, 23})
            EXPECT_NE(b[carried], 0) << "carried-through byte " << carried;
    }
}

struct Write {
    std::uint16_t address;
    Bytes data;
    std::vector<std::pair<std::size_t, std::uint8_t>> changed; // byte index, new value
};

TEST_F(DeviceCommands, WriteSettingsStoresOnlyBytesAtSettingAddresses)
{
    // In the second row 0x90 falls on address 0 and is lost, while 0x91 lands on address 1, index
    // 0. In the third, 0x99 would be address 26 and is lost. The last row changes nothing.
    const std::vector<Write> writes = {
        {3, {0x44}, {{2, 0x44}}},
        {0, {0x90, 0x91}, {{0, 0x91}}},
        {24, {0x97, 0x98, 0x99}, {{23, 0x97}, {24, 0x98}}},
        {26, {0x11}, {}},
    };
    for (const Write& w : writes) {
        // Starts each row from the same pattern, so that changes from an earlier write cannot hide
        // a mistake.
        device.setSettings(addressPattern());
        SettingsBlock expected = addressPattern();
        for (const auto& [index, value] : w.changed)
            expected[index] = value;
        EXPECT_EQ(port->exchange(requestFrame(0x04, w.address, w.data)), replyFrame(0x04, {}));
        EXPECT_EQ(device.settings(), expected) << "write at " << w.address;
    }
    // The write at address 26 stores nothing but is still acknowledged and counted. This check has
    // to stay ahead of the full-block write below, which would add one more.
    EXPECT_EQ(device.writesAccepted(), writes.size());

    Bytes block(25);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = std::uint8_t(0xC0 + i);
    port->exchange(requestFrame(0x04, 1, block));
    EXPECT_EQ(payloadOf(port->exchange(requestFrame(0x01, 1, Bytes(25, 0)))), block);
}

TEST_F(DeviceCommands, ReadRamReturnsTheLiveBytesOfTheMoment)
{
    clock.set(95s);
    // The snapshot can be compared with later reads only because the clock is manual and stands
    // still at 95 s.
    const sim::Ram ram = device.ram();
    // The last window runs over the end: 254 and 255 hold real bytes, 256 and 257 read as zero.
    for (const Window& w : std::vector<Window>{
             {67, 10, Bytes(ram.begin() + 67, ram.begin() + 77)},
             {72, 10, Bytes(ram.begin() + 72, ram.begin() + 82)},
             {100, 2, Bytes(ram.begin() + 100, ram.begin() + 102)},
             {254, 4, {ram[254], ram[255], 0, 0}},
         })
        EXPECT_EQ(port->exchange(requestFrame(0x00, w.address, Bytes(w.count, 0))),
                  replyFrame(0x00, w.payload))
            << "address " << w.address;
    // Without this, memory that was all zeros would pass the comparisons above.
    EXPECT_NE(Bytes(ram.begin() + 67, ram.begin() + 77), Bytes(10, 0)) << "the engine runs";
}

TEST_F(DeviceCommands, ProgramModeIsAcknowledgedWithAnEmptyPayload)
{
    // The tool's own frames for procedures 0, 1 and 2.
    for (const Bytes& request : {Bytes{0xF3, 0x0D, 0x00, 0x01, 0x01, 0x00, 0xCE},
                                 Bytes{0xF3, 0x0D, 0x00, 0x01, 0x01, 0x01, 0xC9},
                                 Bytes{0xF3, 0x0D, 0x00, 0x01, 0x01, 0x02, 0xC0}})
        EXPECT_EQ(port->exchange(request), replyFrame(0x0D, {}));
}

// Requests the device does not answer; the version request after each shows that nothing
// came before its own reply.
TEST_F(DeviceCommands, IgnoredRequestsGetNoReply)
{
    const Bytes version = requestFrame(0x03, 1, {0});
    Bytes badCrc = version;
    badCrc.back() ^= 0x01;
    const std::vector<Bytes> ignored = {
        badCrc,
        requestFrame(0x02, 1, {0}),
        requestFrame(0x05, 1, {0}),
        requestFrame(0xFF, 0, {}),
        requestFrame(0x0D, 1, {3}), // no such procedure
        requestFrame(0x0D, 1, {}),  // no procedure at all
    };
    for (const Bytes& request : ignored) {
        port->send(request);
        // The reply must be exactly one version frame; an answer to the ignored request would be
        // read along with it or in its place.
        EXPECT_EQ(port->exchange(version), replyFrame(0x03, {2, 7}));
    }
    // Each round sends two frames, so 12 are awaited before the log is read. Even positions hold
    // the ignored requests, the one with the bad CRC included, and odd ones the version requests.
    ASSERT_TRUE(device.waitForFrames(2 * ignored.size(), 60s));
    const auto frames = device.receivedFrames();
    for (std::size_t i = 0; i < ignored.size(); ++i)
        EXPECT_EQ(frames[2 * i], ignored[i]) << "logged as received";
}

TEST_F(DeviceCommands, NoiseBeforeARequestIsSkipped)
{
    const Bytes version = requestFrame(0x03, 1, {0});
    const std::vector<Bytes> noises = {
        {0x00, 0x55, 0xAA, 0xFF},
        {0xF3, 0x00, 0x00, 0x00, 0xF0}, // a start byte with a count no request has
        {0xF3, 0x01, 0x00},             // the head of a request, cut short
    };
    std::size_t sent = 0;
    for (const Bytes& noise : noises) {
        // Noise and request go out in one write, so no pause on the line helps the device find
        // where the request starts.
        Bytes stream = noise;
        stream.insert(stream.end(), version.begin(), version.end());
        EXPECT_EQ(port->exchange(stream), replyFrame(0x03, {2, 7}));
        sent += stream.size();
    }
    // Skipped bytes count as received too: 11 + 12 + 10 = 33 with a version request of 7 bytes.
    EXPECT_EQ(device.bytesReceived(), sent);
}

TEST_F(DeviceCommands, RequestCutShortIsDroppedAndTheRetryAnswered)
{
    const Bytes settings = requestFrame(0x01, 1, Bytes(25, 0));
    // Only the first 12 bytes go out, too few for the 25 data bytes that the request announces.
    port->send(Bytes(settings.begin(), settings.begin() + 12));
    EXPECT_TRUE(port->read().bytes.empty()) << "the tool's read times out";
    const Bytes reply = port->exchange(settings);
    // Two leading bytes, 25 settings and the CRC make 28.
    EXPECT_EQ(reply.size(), 28u);
    // Running the CRC over a frame that includes its own CRC byte gives 0 when the frame is
    // intact.
    EXPECT_EQ(Crc8(reply.data(), std::uint32_t(reply.size())), 0);
    // The fragment leaves no entry in the log; only the complete retry does.
    EXPECT_EQ(device.receivedFrames(), std::vector<Bytes>{settings});
}

} // namespace

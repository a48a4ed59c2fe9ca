// The live RAM windows at 67 and 72 and the ProgramStatus bits, against the worked readings.

#include "LiveDataMap.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A row picks its quantity through a member pointer, so one test body can check correction, MAP,
// lambda and temperature alike.
struct SensorCase {
    QString SensorTexts::*quantity;
    std::uint8_t raw; // the same byte in every position
    const char* text;
};

// Combining rows and windows runs the same 16 conversions at 67 and at 72, 32 tests in all, so the
// two layouts cannot drift apart in how they scale a byte.
class LiveSensorConversion : public testing::TestWithParam<std::tuple<SensorCase, LiveWindow>> {};

TEST_P(LiveSensorConversion, EachQuantityAsShown)
{
    const auto& [c, window] = GetParam();
    LiveWindowBytes buffer;
    // With one value in the whole buffer, the row does not depend on where the window keeps its
    // quantity; the tests with distinct bytes cover the addresses.
    buffer.fill(c.raw);
    EXPECT_EQ(readSensors(window, buffer).*c.quantity, QString::fromLatin1(c.text));
}

constexpr auto Temperature = &SensorTexts::temperature;
constexpr auto Map = &SensorTexts::map;
constexpr auto Lambda = &SensorTexts::lambda;
constexpr auto Correction = &SensorTexts::correction;

// Correction is raw * 100 / 64 with the fraction dropped: 1 gives 1.5625 and shows "1". Lambda is
// raw * 5000 / 255, also cut: 128 gives 2509.8 and shows "2509". MAP is raw / 102 rounded to two
// decimals, so 1 gives 0.0098 and shows "0.01". Temperature falls as the byte rises, from "1990"
// at 0 through "0" at 190 to "-65" at 255.
INSTANTIATE_TEST_SUITE_P(
    Table, LiveSensorConversion,
    testing::Combine(
        testing::Values(SensorCase{Correction, 255, "398"}, SensorCase{Correction, 64, "100"},
                        SensorCase{Correction, 1, "1"}, SensorCase{Correction, 0, "0"},
                        SensorCase{Map, 255, "2.50"}, SensorCase{Map, 102, "1.00"},
                        SensorCase{Map, 1, "0.01"}, SensorCase{Map, 0, "0.00"},
                        SensorCase{Lambda, 255, "5000"}, SensorCase{Lambda, 128, "2509"},
                        SensorCase{Lambda, 1, "19"}, SensorCase{Lambda, 0, "0"},
                        SensorCase{Temperature, 0, "1990"}, SensorCase{Temperature, 128, "21"},
                        SensorCase{Temperature, 190, "0"}, SensorCase{Temperature, 255, "-65"}),
        testing::Values(LiveWindow::At67, LiveWindow::At72)));

// Distinct bytes at every offset: each quantity is read from its own address.
TEST(LiveDataMap, WindowAt67)
{
    // 67..76: period 0x0001, injection 0x03E8 (1000 counts), unused, correction, unused,
    // temperature, MAP, lambda.
    const LiveWindowBytes buffer = {0x01, 0x00, 0xE8, 0x03, 0xAA, 64, 0xAA, 128, 102, 23};
    // The period is stored low byte first, so 0x01, 0x00 is 1 and the speed is 37500000 / 1.
    // Swapped bytes would give 256 and a different text.
    EXPECT_EQ(readEngineSpeed(buffer, 1), QStringLiteral("37500000"));
    // 0x03E8 is 1000 counts of 0.0008 ms, which makes 0.8 ms.
    EXPECT_EQ(readInjectionTime(buffer), QStringLiteral("0.8"));
    const SensorTexts texts = readSensors(LiveWindow::At67, buffer);
    EXPECT_EQ(texts.correction, QStringLiteral("100"));
    EXPECT_EQ(texts.temperature, QStringLiteral("21"));
    EXPECT_EQ(texts.map, QStringLiteral("1.00"));
    // 23 * 5000 / 255 is 450.98, cut to 450.
    EXPECT_EQ(texts.lambda, QStringLiteral("450"));
}

TEST(LiveDataMap, WindowAt72)
{
    // 72..81: correction, unused, temperature, MAP, lambda, five unused.
    const LiveWindowBytes buffer = {64, 0xAA, 200, 255, 1, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    // Here the quantities sit at offsets 0, 2, 3 and 4 instead of 5, 7, 8 and 9. The 0xAA fillers
    // convert to other texts than those expected, so reading an unused position shows up as a
    // mismatch.
    const SensorTexts texts = readSensors(LiveWindow::At72, buffer);
    EXPECT_EQ(texts.correction, QStringLiteral("100"));
    EXPECT_EQ(texts.temperature, QStringLiteral("-4"));
    EXPECT_EQ(texts.map, QStringLiteral("2.50"));
    EXPECT_EQ(texts.lambda, QStringLiteral("19"));
}

TEST(LiveDataMap, ZeroWindowAt67)
{
    const LiveWindowBytes zeros{};
    // A zero period must give "0" instead of a division by zero.
    EXPECT_EQ(readEngineSpeed(zeros, 1), QStringLiteral("0"));
    EXPECT_EQ(readInjectionTime(zeros), QStringLiteral("0.0"));
    const SensorTexts texts = readSensors(LiveWindow::At67, zeros);
    EXPECT_EQ(texts.correction, QStringLiteral("0"));
    EXPECT_EQ(texts.map, QStringLiteral("0.00"));
    EXPECT_EQ(texts.lambda, QStringLiteral("0"));
}

// An empty factor stands for one that is not known; the reader must still return a text for it.
struct SpeedCase {
    std::uint8_t low;
    std::uint8_t high;
    std::optional<std::int32_t> factor;
    const char* rpm;
};

class LiveEngineSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(LiveEngineSpeed, FromThePeriodAtTheFactor)
{
    const SpeedCase& c = GetParam();
    // Only the first two bytes matter to the speed; the rest stay zero.
    const LiveWindowBytes buffer = {c.low, c.high, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(readEngineSpeed(buffer, c.factor), QString::fromLatin1(c.rpm));
}

// The speed is 37500000 / (period * factor), rounded. 0xF424 is 62500, so factor 4 gives 150;
// 65535 at factor 8 gives 71.53 and shows "72". A zero or empty factor shows "0".
INSTANTIATE_TEST_SUITE_P(
    Table, LiveEngineSpeed,
    testing::Values(SpeedCase{0x01, 0x00, 1, "37500000"}, SpeedCase{0xFF, 0xFF, 1, "572"},
                    SpeedCase{0xFF, 0xFF, 8, "72"}, SpeedCase{0x24, 0xF4, 4, "150"},
                    SpeedCase{0x24, 0xF4, 0, "0"}, SpeedCase{0x24, 0xF4, std::nullopt, "0"}));

struct InjectionCase {
    std::uint8_t low;
    std::uint8_t high;
    const char* milliseconds;
};

class LiveInjectionTime : public testing::TestWithParam<InjectionCase> {};

TEST_P(LiveInjectionTime, MillisecondsWithOneDecimal)
{
    const InjectionCase& c = GetParam();
    // The injection time is at offsets 2 and 3 of the window at 67, low byte first.
    const LiveWindowBytes buffer = {0, 0, c.low, c.high, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(readInjectionTime(buffer), QString::fromLatin1(c.milliseconds));
}

// At 0.0008 ms a count, 65535 counts are 52.428 ms, shown as "52.4", and 0x1388, which is 5000,
// gives "4.0".
INSTANTIATE_TEST_SUITE_P(Table, LiveInjectionTime,
                         testing::Values(InjectionCase{0xE8, 0x03, "0.8"},
                                         InjectionCase{0xFF, 0xFF, "52.4"},
                                         InjectionCase{0x00, 0x00, "0.0"},
                                         InjectionCase{0x88, 0x13, "4.0"}));

struct StatusCase {
    std::uint8_t status;
    Learning procedure;
    bool running;
};

class LiveProgramStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(LiveProgramStatus, RunningUntilItsBitClears)
{
    const StatusCase& c = GetParam();
    EXPECT_EQ(learningRunning(c.procedure, c.status), c.running);
}

// 0x41 has bits 0 and 6 set and both procedures run. 0xBF clears just bit 6, which is enough to
// end LambdaRpm although the other seven bits are set; 0xBE clears bits 0 and 6 and ends Map. 0x02
// shows that an unrelated set bit does not count as running.
INSTANTIATE_TEST_SUITE_P(Table, LiveProgramStatus,
                         testing::Values(StatusCase{0x41, Learning::Map, true},
                                         StatusCase{0x41, Learning::LambdaRpm, true},
                                         StatusCase{0x02, Learning::Map, false},
                                         StatusCase{0x02, Learning::LambdaRpm, false},
                                         StatusCase{0xBE, Learning::Map, false},
                                         StatusCase{0xBF, Learning::LambdaRpm, false}));

} // namespace

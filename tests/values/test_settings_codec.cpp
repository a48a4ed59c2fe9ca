// The settings fields' encodings: the worked round trips through Gravar and Ler, the initial
// layout's bytes, and the feature bits.

#include "QtPrinters.h"
#include "SettingsCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::pair<std::size_t, std::uint8_t>>; // offset, value

const QChar Separators[] = {u'.', u','};

// A field text written with a point, under the given decimal separator.
QString text(const char* withPoint, QChar decimalPoint)
{
    // Lets a table keep one spelling, "37.5", which becomes "37,5" in the comma runs.
    return QString::fromLatin1(withPoint).replace(u'.', decimalPoint);
}

// Every byte distinct, so that a write touching a wrong byte shows.
SettingsBytes numberedBlock()
{
    SettingsBytes block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(0xA0 + i);
    return block;
}

// The text read back may differ from the one written, because the stored byte holds a rounded
// count.
struct RoundTripCase {
    SettingField field;
    const char* written;
    Bytes stored;
    const char* readBack;
};

class SettingRoundTrip : public testing::TestWithParam<std::tuple<RoundTripCase, QChar>> {};

TEST_P(SettingRoundTrip, WrittenStoredAndReadBack)
{
    const auto& [c, separator] = GetParam();
    const std::optional<double> value =
        parseSettingText(c.field, text(c.written, separator), separator);
    // The value is dereferenced further down, so an empty result has to stop the test here.
    ASSERT_TRUE(value.has_value());

    SettingsBytes block = numberedBlock();
    SettingsBytes expected = block;
    // Only the listed offsets change in the expected block; the comparison of whole blocks then
    // also catches a write outside the field.
    for (const auto& [offset, byte] : c.stored)
        expected[offset] = byte;
    ASSERT_TRUE(writeSetting(c.field, *value, block));
    EXPECT_EQ(block, expected);
    EXPECT_EQ(readSetting(c.field, block, separator), text(c.readBack, separator));
}

using enum SettingField;

// Percentages are stored in 64ths: 37 gives 23.68, stored as 24, which reads as 37.5. var_inicial
// counts in steps of 0.8: 202 gives 252.5, goes to the even 252 and reads as 201.6, and 15000
// gives 18750, or 0x493E, low byte first. valor_lambda 500 gives 25.5, stored as 26, which reads
// as 509. Some texts therefore do not survive a round trip, such as 50 read back as 49 for
// tempo_ajuste.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingRoundTrip,
    testing::Combine(
        testing::Values(RoundTripCase{tempo_partida, "1000", {{12, 196}, {13, 4}}, "1000"},
                        RoundTripCase{tempo_partida, "1679", {{12, 0}, {13, 8}}, "1679"},
                        RoundTripCase{porc_mistura, "37", {{14, 24}}, "37.5"},
                        RoundTripCase{limite_corr, "10", {{3, 6}}, "9.375"},
                        RoundTripCase{limite_corr, "50", {{3, 32}}, "50"},
                        RoundTripCase{injecao_extra, "398.4375", {{21, 255}}, "398.4375"},
                        RoundTripCase{tempo_extra, "12.5", {{20, 8}}, "12.5"},
                        RoundTripCase{tempo_extra, "0", {{20, 0}}, "0"},
                        RoundTripCase{var_inicial, "200", {{18, 250}, {19, 0}}, "200"},
                        RoundTripCase{var_inicial, "202", {{18, 252}, {19, 0}}, "201.6"},
                        RoundTripCase{var_inicial, "15000", {{18, 0x3E}, {19, 0x49}}, "15000"},
                        RoundTripCase{tempo_ajuste, "50", {{24, 238}}, "49"},
                        RoundTripCase{tempo_ajuste, "30", {{24, 143}}, "30"},
                        RoundTripCase{valor_lambda, "450", {{22, 23}}, "450"},
                        RoundTripCase{valor_lambda, "500", {{22, 26}}, "509"},
                        RoundTripCase{valor_lambda, "1000", {{22, 51}}, "1000"},
                        RoundTripCase{temp_corr, "35", {{15, 91}}, "35"},
                        RoundTripCase{temp_corr, " 35", {{15, 91}}, "35"},
                        RoundTripCase{temp_corr, "100", {{15, 14}}, "102"},
                        RoundTripCase{temp_max_extra, "60", {{16, 45}}, "60"},
                        RoundTripCase{temp_max_cold, "15", {{17, 146}}, "15"}),
        testing::ValuesIn(Separators)));

// The texts of the window's initial layout, at factor 1.
TEST(SettingsCodec, InitialLayoutEncodesToTheKnownBytes)
{
    // The order follows no offsets, which is harmless because the fields share no bytes.
    const std::pair<SettingField, const char*> texts[] = {
        {tempo_partida, "1000"}, {temp_max_cold, "20"}, {porc_mistura, "37"}, {injecao_extra, "10"},
        {temp_max_extra, "35"},  {limite_corr, "50"},   {temp_corr, "35"},    {tempo_ajuste, "50"},
        {valor_lambda, "0"},     {var_inicial, "200"},  {tempo_extra, "0"}};
    SettingsBytes block = numberedBlock();
    // Keeps the starting bytes, from which the expected block is built after the writes.
    const SettingsBytes before = block;
    for (const auto& [field, fieldText] : texts)
        ASSERT_TRUE(writeSetting(
            field, *parseSettingText(field, QString::fromLatin1(fieldText), u'.'), block));
    // The idle speed has its own call because it needs the factor: 37500000 / (600 * 1) is 62500,
    // or 0xF424.
    ASSERT_TRUE(writeIdleSpeed(600, 1, block));

    SettingsBytes expected = before; // the feature byte and the unshown bytes kept
    expected[3] = 32;
    expected[4] = 0x24;
    expected[5] = 0xF4;
    // Bytes 12 to 22 in order: two for tempo_partida, one each for porc_mistura, temp_corr,
    // temp_max_extra and temp_max_cold, two for var_inicial, then tempo_extra, injecao_extra and
    // valor_lambda. Byte 23 belongs to none of these fields and keeps its old value.
    const std::uint8_t shown[] = {196, 4, 24, 91, 91, 131, 250, 0, 0, 6, 0};
    std::copy(std::begin(shown), std::end(shown), expected.begin() + 12);
    expected[24] = 238;
    EXPECT_EQ(block, expected);

    for (const auto& [field, fieldText] : texts) {
        // Three fields come back changed by the rounding of their counts: 37 as 37.5, 10 as 9.375
        // and 50 as 49. The others return the text that was written.
        const char* readBack = field == porc_mistura    ? "37.5"
                               : field == injecao_extra ? "9.375"
                               : field == tempo_ajuste  ? "49"
                                                        : fieldText;
        EXPECT_EQ(readSetting(field, block, u'.'), QString::fromLatin1(readBack));
    }
    EXPECT_EQ(readIdleSpeed(block, 1), QStringLiteral("600"));
}

TEST(SettingsCodec, ZeroBlockReads)
{
    const SettingsBytes zeros{};
    for (const SettingField field : AllSettingFields) {
        // A zero byte is a temperature of 1990 on this scale, not 0, so the three temperature
        // fields need their own expectation.
        const bool temperature =
            field == temp_max_cold || field == temp_max_extra || field == temp_corr;
        EXPECT_EQ(readSetting(field, zeros, u','),
                  temperature ? QStringLiteral("1990") : QStringLiteral("0"))
            << static_cast<int>(field);
    }
    // A zero period would be a division by zero; the reader answers "0".
    EXPECT_EQ(readIdleSpeed(zeros, 1), QStringLiteral("0"));
}

struct IdleCase {
    std::uint8_t low;
    std::uint8_t high;
    std::optional<std::int32_t> factor;
    const char* text;
};

class IdleSpeedRead : public testing::TestWithParam<IdleCase> {};

TEST_P(IdleSpeedRead, FromTheBlockAtTheFactor)
{
    const IdleCase& c = GetParam();
    SettingsBytes block{};
    // The low byte comes first, so 0x24, 0xF4 is the period 62500.
    block[settings::IdlePeriod] = c.low;
    block[settings::IdlePeriod + 1] = c.high;
    EXPECT_EQ(readIdleSpeed(block, c.factor), QString::fromLatin1(c.text));
}

// The speed is 37500000 / (period * factor): 62500 gives 600 at factor 1 and 300 at factor 2, and
// 0x61A8, which is 25000, gives 1500. The longest period, 65535, gives 572. A missing or zero
// factor shows "0".
INSTANTIATE_TEST_SUITE_P(
    Table, IdleSpeedRead,
    testing::Values(IdleCase{0x24, 0xF4, 1, "600"}, IdleCase{0x24, 0xF4, 2, "300"},
                    IdleCase{0xA8, 0x61, 1, "1500"}, IdleCase{0xFF, 0xFF, 1, "572"},
                    IdleCase{0x24, 0xF4, std::nullopt, "0"}, IdleCase{0x24, 0xF4, 0, "0"}));

TEST(SettingsCodec, IdleSpeedWrite)
{
    // Factor 2 with 300 stores what factor 1 with 600 does.
    SettingsBytes atFactor1 = numberedBlock();
    SettingsBytes atFactor2 = numberedBlock();
    ASSERT_TRUE(writeIdleSpeed(600, 1, atFactor1));
    ASSERT_TRUE(writeIdleSpeed(300, 2, atFactor2));
    // Speed and factor enter the period as a product, and 600 * 1 equals 300 * 2, so both blocks
    // hold 62500. Comparing whole blocks also shows that nothing else was touched.
    EXPECT_EQ(atFactor1, atFactor2);
    EXPECT_EQ(atFactor1[4], 0x24);
    EXPECT_EQ(atFactor1[5], 0xF4);

    // "0", left by a failed idle computation, is a division by zero: nothing stored.
    SettingsBytes block = numberedBlock();
    EXPECT_FALSE(writeIdleSpeed(0, 1, block));
    // A refused write must not leave half a period behind.
    EXPECT_EQ(block, numberedBlock());
}

struct ParseCase {
    SettingField field;
    const char* text; // '.' stands for the user's separator
    std::optional<double> value;
};

class SettingParse : public testing::TestWithParam<std::tuple<ParseCase, QChar>> {};

TEST_P(SettingParse, TemperaturesAsIntegersOthersAsReals)
{
    const auto& [c, separator] = GetParam();
    // Covers texts that parse and texts that do not; a refusal is an empty optional, never a zero,
    // which would be a valid setting.
    EXPECT_EQ(parseSettingText(c.field, text(c.text, separator), separator), c.value);
}

// For temperatures "35.5" and "2e1" are refused because they go through integer rules, whereas
// limite_corr takes "5e1 " with its exponent and trailing blank as 50.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingParse,
    testing::Combine(testing::Values(ParseCase{temp_corr, " 35", 35.0},
                                     ParseCase{temp_corr, "35.5", std::nullopt},
                                     ParseCase{temp_max_cold, "2e1", std::nullopt},
                                     ParseCase{tempo_extra, "12.5", 12.5},
                                     ParseCase{var_inicial, "200.5", 200.5},
                                     ParseCase{limite_corr, "5e1 ", 50.0},
                                     ParseCase{tempo_partida, "", std::nullopt},
                                     ParseCase{valor_lambda, "abc", std::nullopt}),
                     testing::ValuesIn(Separators)));

struct FailedWriteCase {
    SettingField field;
    double value;
};

class SettingWriteFails : public testing::TestWithParam<FailedWriteCase> {};

TEST_P(SettingWriteFails, LeavesTheBlockUnchanged)
{
    // A block of distinct nonzero bytes reveals a partial write that a zeroed block could hide.
    SettingsBytes block = numberedBlock();
    EXPECT_FALSE(writeSetting(GetParam().field, GetParam().value, block));
    EXPECT_EQ(block, numberedBlock());
}

// Counts beyond 32 bits and fractional temperatures do not convert.
INSTANTIATE_TEST_SUITE_P(Values, SettingWriteFails,
                         testing::Values(FailedWriteCase{limite_corr, 1e12},
                                         FailedWriteCase{tempo_partida, 1e10},
                                         FailedWriteCase{temp_corr, 35.5},
                                         FailedWriteCase{temp_corr, 1e10}));

TEST(SettingsCodec, SingleByteTakesTheLowEightBits)
{
    SettingsBytes block{};
    ASSERT_TRUE(writeSetting(limite_corr, 401, block)); // 256.64 rounds to 257
    // The count is not limited to a byte's range: 257 keeps its low eight bits, 257 - 256 = 1.
    // This differs from a count beyond 32 bits, such as the one from 1e12, which fails and stores
    // nothing.
    EXPECT_EQ(block[settings::CorrectionLimit], 1);
}

struct PercentCase {
    double percent;
    std::uint8_t byte;
};

class PercentToByte : public testing::TestWithParam<PercentCase> {};

// The byte is percent * 64 / 100, rounded to the nearest count: 2.5 gives 1.6 and becomes 2, 49
// gives 31.36 and becomes 31, and the exact half 15.5 goes to the even 16.
TEST_P(PercentToByte, SixtyFourthsRoundedHalfToEven)
{
    EXPECT_EQ(percentToByte(GetParam().percent), GetParam().byte) << GetParam().percent;
}

// The mixture corrections programmed for maximum corrections of 50, 10 and 37.5 %; 24.21875 %
// is exactly 15.5 counts.
INSTANTIATE_TEST_SUITE_P(Mixtures, PercentToByte,
                         testing::Values(PercentCase{1.0, 1}, PercentCase{12.5, 8},
                                         PercentCase{25.0, 16}, PercentCase{37.5, 24},
                                         PercentCase{49.0, 31}, PercentCase{2.5, 2},
                                         PercentCase{5.0, 3}, PercentCase{7.5, 5},
                                         PercentCase{9.0, 6}, PercentCase{9.375, 6},
                                         PercentCase{18.75, 12}, PercentCase{28.125, 18},
                                         PercentCase{36.5, 23}, PercentCase{24.21875, 16}));

// Holds the flags byte before the switch and the one expected after it; bit is a mask, not a bit
// number.
struct FeatureCase {
    std::uint8_t flags;
    std::uint8_t bit;
    bool on;
    std::uint8_t expected;
};

class FeatureSwitch : public testing::TestWithParam<FeatureCase> {};

TEST_P(FeatureSwitch, ChangesOnlyItsBit)
{
    const FeatureCase& c = GetParam();
    EXPECT_EQ(withFeature(c.flags, c.bit, c.on), c.expected);
}

// Switching ColdEngine on turns 0x0F into 0x8F and off again restores it. Clearing one bit of 0xFF
// shows that the other seven stay set, and setting a bit that is already set, as in 0x20, changes
// nothing.
INSTANTIATE_TEST_SUITE_P(Table, FeatureSwitch,
                         testing::Values(FeatureCase{0x0F, feature::ColdEngine, true, 0x8F},
                                         FeatureCase{0x8F, feature::ColdEngine, false, 0x0F},
                                         FeatureCase{0xFF, feature::FastAcceleration, false, 0xBF},
                                         FeatureCase{0xFF, feature::WideBand, false, 0xDF},
                                         FeatureCase{0x33, feature::SlowLambda, false, 0x23},
                                         FeatureCase{0x03, feature::SlowLambda, true, 0x13},
                                         FeatureCase{0x20, feature::WideBand, true, 0x20}));

} // namespace

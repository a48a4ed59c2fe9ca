// The thermistor conversions against the worked temperatures of the fitted sensor.

#include "QtPrinters.h"
#include "SensorReadings.h"
#include "Thermistor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace thermistor;

double adcToCelsius(std::uint8_t raw)
{
    return AdcToCelsius(ReferenceOhms, ReferenceCelsius, BetaKelvin, DividerOhms, raw);
}

std::int32_t celsiusToAdc(std::int32_t celsius)
{
    return CelsiusToAdc(ReferenceOhms, ReferenceCelsius, BetaKelvin, DividerOhms, celsius);
}

struct RoundTripCase {
    std::int32_t written;
    std::int32_t byte;
    double readBack;
};

class ThermistorRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Reading uses 5/256 V per count and writing 255/5 counts per volt, both truncating.
TEST_P(ThermistorRoundTrip, WrittenStoredAndReadBack)
{
    const RoundTripCase& c = GetParam();
    EXPECT_EQ(celsiusToAdc(c.written), c.byte);
    EXPECT_EQ(adcToCelsius(static_cast<std::uint8_t>(c.byte)), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(Table, ThermistorRoundTrip,
                         testing::Values(RoundTripCase{0, 188, 0}, RoundTripCase{15, 146, 15},
                                         RoundTripCase{20, 131, 20}, RoundTripCase{21, 128, 21},
                                         RoundTripCase{35, 91, 35}, RoundTripCase{60, 45, 60},
                                         RoundTripCase{100, 14, 102}));

struct ReadCase {
    std::uint8_t raw;
    double celsius;
    const char* text;
};

class ThermistorRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ThermistorRead, WholeDegreesTruncatedTowardZero)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(adcToCelsius(c.raw), c.celsius);
    EXPECT_EQ(celsiusText(c.raw), QString::fromLatin1(c.text));
}

// 190 and 191 lie between -1 and 0 degC: a negative zero, shown without a sign.
INSTANTIATE_TEST_SUITE_P(Table, ThermistorRead,
                         testing::Values(ReadCase{0, 1990, "1990"}, ReadCase{1, 233, "233"},
                                         ReadCase{128, 21, "21"}, ReadCase{189, 0, "0"},
                                         ReadCase{190, 0, "0"}, ReadCase{191, 0, "0"},
                                         ReadCase{200, -4, "-4"}, ReadCase{255, -65, "-65"}));

// The beta equation in double precision throughout gives the same whole degrees.
TEST(ThermistorConversions, SinglePrecisionStepsMatchDoublePrecisionForEveryCount)
{
    for (int raw = 0; raw <= 255; ++raw) {
        const double volts = raw * 5.0 / 256;
        const double ohms = raw == 0 ? 0.01 : 1000 * volts / (5.0 - volts);
        const double t0 = 21.5 + 273.15;
        const double kelvin = 3900 * t0 / (t0 * std::log(ohms / 1000) + 3900);
        EXPECT_EQ(adcToCelsius(static_cast<std::uint8_t>(raw)), std::trunc(kelvin - 273.15))
            << "raw " << raw;
    }
}

TEST(ThermistorConversions, EntryRangeRunsFrom188DownTo14)
{
    EXPECT_EQ(celsiusToAdc(0), 188);
    EXPECT_EQ(celsiusToAdc(100), 14);
    for (int t = 1; t <= 100; ++t)
        EXPECT_LE(celsiusToAdc(t), celsiusToAdc(t - 1)) << t << " degC";
}

TEST(ThermistorConversions, ArithmeticFaultReadsAsZero)
{
    // A zero reference resistance makes the resistance ratio infinite.
    EXPECT_EQ(AdcToCelsius(0, ReferenceCelsius, BetaKelvin, DividerOhms, 128), 0);
}

// Only texts that bypassed the entry checks reach these: at -200 degC the voltage rounds to
// 5 V in single precision, and at -250 degC the resistance overflows it.
TEST(ThermistorConversions, FarBelowTheEntryRange)
{
    EXPECT_EQ(celsiusToAdc(-200), 255);
    EXPECT_EQ(celsiusToAdc(-250), 0);
}

} // namespace

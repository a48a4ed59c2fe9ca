// Engine speed and idle period at the RPM calibration factors.

#include "EngineSpeed.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct SpeedCase {
    std::uint16_t period;
    std::optional<std::int32_t> factor;
    const char* text;
};

class RpmText : public testing::TestWithParam<SpeedCase> {};

TEST_P(RpmText, FromPeriodAndFactor)
{
    const SpeedCase& c = GetParam();
    EXPECT_EQ(rpmText(c.period, c.factor), QString::fromLatin1(c.text));
}

// 0xFFFF is about 572.2 at factor 1 and 71.5 at factor 8; 62500 at factor 2 denotes the same
// device value as 600 RPM at factor 1.
INSTANTIATE_TEST_SUITE_P(Table, RpmText,
                         testing::Values(SpeedCase{1, 1, "37500000"}, SpeedCase{0xFFFF, 1, "572"},
                                         SpeedCase{0xFFFF, 8, "72"}, SpeedCase{62500, 1, "600"},
                                         SpeedCase{25000, 1, "1500"}, SpeedCase{57692, 1, "650"},
                                         SpeedCase{62500, 2, "300"}, SpeedCase{0, 1, "0"},
                                         SpeedCase{1000, 0, "0"},
                                         SpeedCase{1000, std::nullopt, "0"}));

struct PeriodCase {
    double rpm;
    std::int32_t factor;
    std::optional<std::uint16_t> period;
};

class PeriodFromRpm : public testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodFromRpm, RoundedAndHeldToSixteenBits)
{
    const PeriodCase& c = GetParam();
    EXPECT_EQ(periodFromRpm(c.rpm, c.factor), c.period) << c.rpm << " RPM at x" << c.factor;
}

// 960 RPM at x1 and 600 RPM at x8 land exactly on halves (39062.5, 7812.5); 572 RPM at x1
// (65559.4) and 25 RPM, left by "RPM +" after a failed idle computation, exceed 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, PeriodFromRpm,
    testing::Values(PeriodCase{600, 1, 62500}, PeriodCase{1500, 1, 25000},
                    PeriodCase{650, 1, 57692}, PeriodCase{300, 2, 62500}, PeriodCase{960, 1, 39062},
                    PeriodCase{600, 8, 7812}, PeriodCase{573, 1, 65445}, PeriodCase{572, 1, 65535},
                    PeriodCase{25, 1, 65535}, PeriodCase{-600, 1, 0},
                    PeriodCase{0, 1, std::nullopt}, PeriodCase{600, 0, std::nullopt},
                    PeriodCase{std::numeric_limits<double>::quiet_NaN(), 1, std::nullopt}));

} // namespace

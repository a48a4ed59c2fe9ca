// The order in which ports are offered: by name, then by the number at the end.

#include "NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Sorts shuffled port names with naturalLess and compares the result with the expected order, then
// checks ties apart from the tables, because a sorted list alone does not show whether two names
// count as equal.
struct OrderCase {
    // Used by the lambda that names the tests, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    Names shuffled;
    Names expected;

    friend void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }
};

class NaturalOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(NaturalOrder, SortsAsAPersonCounts)
{
    Names names = GetParam().shuffled;
    std::sort(names.begin(), names.end(), naturalLess);
    EXPECT_EQ(names, GetParam().expected);
}

// COM3 comes before COM10 because 3 is less than 10, although "1" sorts before "3" as text. The
// row with the longest numbers exceeds 64 bits, so converting the digits to an integer would
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Lists, NaturalOrder,
    testing::Values(
        OrderCase{"ComPorts",
                  {"COM10", "COM3", "COM1", "COM22", "COM2"},
                  {"COM1", "COM2", "COM3", "COM10", "COM22"}},
        OrderCase{"DevicesByNameFirst",
                  {"ttyUSB10", "ttyS1", "ttyUSB2", "ttyACM0", "ttyS0"},
                  {"ttyACM0", "ttyS0", "ttyS1", "ttyUSB2", "ttyUSB10"}},
        OrderCase{"VirtualPairsBesideComPorts",
                  {"CNCB0", "COM4", "CNCA0", "COM12"},
                  {"CNCA0", "CNCB0", "COM4", "COM12"}},
        OrderCase{"NamesWithoutNumber", {"pts/3", "COM", "pts/12"}, {"COM", "pts/3", "pts/12"}},
        OrderCase{"NumbersPastSixtyFourBits",
                  {"COM100000000000000000000", "COM99999999999999999999"},
                  {"COM99999999999999999999", "COM100000000000000000000"}},
        OrderCase{"LeadingZerosCountForNothingButTies",
                  {"COM10", "COM02", "COM2", "COM3"},
                  {"COM02", "COM2", "COM3", "COM10"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

TEST(NaturalOrderTies, OnlyEqualNamesTie)
{
    // std::sort requires that no element is less than itself.
    EXPECT_FALSE(naturalLess("COM7", "COM7"));
    // Exactly one of the two calls must be true, so names that differ only in leading zeros still
    // have a fixed order.
    EXPECT_NE(naturalLess("COM7", "COM07"), naturalLess("COM07", "COM7"));
}

} // namespace

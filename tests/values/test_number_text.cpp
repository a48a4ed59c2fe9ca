// Number texts: the C formats against the C library, the general format and the two parsers
// under both decimal separators, and their independence from the process locale.

#include "NumberText.h"
#include "QtPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// The suites built with ValuesIn(Separators) run their rows once with a point and once with a
// comma as the user's separator.
const QChar Separators[] = {u'.', u','};

// A test text with '_' for the user's decimal separator and '~' for the other one.
QString withSeparator(const char* pattern, QChar decimalPoint)
{
    // With a comma as the user's separator, "1~000_5" becomes "1.000,5"; with a point it becomes
    // "1,000.5". One row therefore states the same rule for both conventions.
    const QChar other = decimalPoint == u'.' ? u',' : u'.';
    QString text = QString::fromUtf8(pattern);
    text.replace(u'_', decimalPoint);
    text.replace(u'~', other);
    return text;
}

std::string cLibraryFixed(double value, int decimals, int width)
{
    // The longest finite double has 309 digits before the point, so 512 bytes hold the sign, those
    // digits and the few decimals asked for here without truncation.
    char buffer[512];
    // The two stars take the width first and the precision second, the reverse of this function's
    // parameter order.
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    return buffer;
}

// The width is a minimum: 5 at width 2 is padded on the left to " 5", while 2.5 with two decimals
// is already four characters and passes width 3 unchanged.
struct FixedCase {
    double value;
    int decimals;
    int width;
    const char* expected;
};

// Halves of the exact binary value go to the even neighbour; decimals without an exact binary
// form round by the binary value (0.35 is just below, 0.05 just above).
const FixedCase FixedCases[] = {
    {0.5, 0, 0, "0"},
    {1.5, 0, 0, "2"},
    {2.5, 0, 0, "2"},
    {3.5, 0, 0, "4"},
    {-0.5, 0, 0, "-0"},
    {39062.5, 0, 0, "39062"},
    {7812.5, 0, 0, "7812"},
    {1000.4, 0, 0, "1000"},
    {37500000.0, 0, 0, "37500000"},
    {15.5, 2, 0, "15.50"},
    {15.5, 0, 2, "16"},
    {5.0, 0, 2, " 5"},
    {0.0, 0, 2, " 0"},
    {0.25, 1, 0, "0.2"},
    {0.35, 1, 0, "0.3"},
    {0.05, 1, 0, "0.1"},
    {52.428, 1, 0, "52.4"},
    {0.8, 1, 0, "0.8"},
    {2.5, 2, 3, "2.50"},
    {0.0098039215686274508, 2, 3, "0.01"},
    {0.0, 2, 3, "0.00"},
};

// Kept apart from its test because ProcessLocale runs the same table again under comma locales.
// EXPECT lets the loop go on after a mismatch, and the streamed value, decimals and width identify
// the row that failed.
void expectFixedCases()
{
    for (const FixedCase& c : FixedCases)
        EXPECT_EQ(formatFixed(c.value, c.decimals, c.width), QString::fromLatin1(c.expected))
            << c.value << " with " << c.decimals << " decimals, width " << c.width;
}

} // namespace

TEST(FormatFixed, CFormatCases)
{
    expectFixedCases();
}

TEST(FormatFixed, AgreesWithTheCLibraryInTheCLocale)
{
    // snprintf takes its decimal point from the C library's locale. Without the point, the
    // reference texts below would differ from formatFixed for a reason that has nothing to do with
    // rounding.
    ASSERT_STREQ(std::localeconv()->decimal_point, ".");
    // Eighths make exact ties at every precision used; the thousandths and the scaled counts
    // are the inexact values the windows format.
    for (int k = -4000; k <= 4000; ++k) {
        // Among the eighths, 0.5 is a tie at no decimals, 0.25 at one and 0.125 at two. At k = 0
        // the last expression divides by 0.0, which is infinity in IEEE arithmetic, so the text
        // for infinity is compared as well. Negative k brings in results such as "-0", where the
        // sign outlives the rounding.
        for (const double value : {k / 8.0, k * 0.001, k * 0.82, k * 0.8 * 0.001,
                                   k * 0.00980392156862745, 60000000 / (k * 3.2)}) {
            for (const int decimals : {0, 1, 2}) {
                for (const int width : {0, 2, 3}) {
                    // ASSERT ends the test at the first mismatch; the sweep makes 8001 * 6 * 9
                    // comparisons, and a systematic error would otherwise flood the output.
                    ASSERT_EQ(formatFixed(value, decimals, width).toStdString(),
                              cLibraryFixed(value, decimals, width))
                        << value;
                }
            }
        }
    }
}

struct GeneralCase {
    double value;
    const char* expected; // '_' is the decimal separator
};

class FormatGeneral : public testing::TestWithParam<std::tuple<GeneralCase, QChar>> {};

// The separator is an argument of formatGeneral, so the expected text is built with the same one.
TEST_P(FormatGeneral, ShortestTextWithFifteenDigits)
{
    const auto& [c, separator] = GetParam();
    EXPECT_EQ(formatGeneral(c.value, separator), withSeparator(c.expected, separator));
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 is slightly above 0.3 and shows "0.3",
// and 123456789012345.6 has no digit left for its fraction and rounds up to ...346. Trailing zeros
// go, so 250 * 0.8 is "200". Negative zero loses its sign here, whereas formatFixed writes "-0"
// for -0.5.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatGeneral,
    testing::Combine(
        testing::Values(GeneralCase{24 * 100 / 64.0, "37_5"}, GeneralCase{6 * 100 / 64.0, "9_375"},
                        GeneralCase{255 * 100 / 64.0, "398_4375"}, GeneralCase{252 * 0.8, "201_6"},
                        GeneralCase{250 * 0.8, "200"}, GeneralCase{1990.0, "1990"},
                        GeneralCase{-65.0, "-65"}, GeneralCase{0.0, "0"}, GeneralCase{-0.0, "0"},
                        GeneralCase{0.1 + 0.2, "0_3"}, GeneralCase{2.0 / 3.0, "0_666666666666667"},
                        GeneralCase{123456789012345.6, "123456789012346"}),
        testing::ValuesIn(Separators)));

// An empty expected value means that the text is refused.
struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

class ParseInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(ParseInteger, SignAndDigitsAfterLeadingBlanks)
{
    // Decoding as UTF-8 matters for the Arabic-Indic digit, which must reach the parser as one
    // character to show that digits outside ASCII are refused.
    EXPECT_EQ(parseInteger(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// Blanks and tabs may lead but not follow: " 35" is 35 and "35 " is refused. One sign may stand
// directly before the digits, so "+-5" and "- 5" fail. Both 32-bit limits parse, and 2147483648,
// one above the maximum, is refused instead of wrapping. Separators, exponents and hexadecimal
// prefixes are refused too.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInteger,
    testing::Values(IntegerCase{"35", 35}, IntegerCase{" 35", 35}, IntegerCase{"\t 12", 12},
                    IntegerCase{"-1", -1}, IntegerCase{"+7", 7}, IntegerCase{"007", 7},
                    IntegerCase{"2147483647", std::numeric_limits<std::int32_t>::max()},
                    IntegerCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                    IntegerCase{"2147483648", std::nullopt}, IntegerCase{"35 ", std::nullopt},
                    IntegerCase{"", std::nullopt}, IntegerCase{"  ", std::nullopt},
                    IntegerCase{"-", std::nullopt}, IntegerCase{"- 5", std::nullopt},
                    IntegerCase{"+-5", std::nullopt}, IntegerCase{"200.5", std::nullopt},
                    IntegerCase{"1,000", std::nullopt}, IntegerCase{"1.000", std::nullopt},
                    IntegerCase{"1e3", std::nullopt}, IntegerCase{"0x10", std::nullopt},
                    IntegerCase{"$10", std::nullopt}, IntegerCase{"abc", std::nullopt},
                    IntegerCase{"\u0663", std::nullopt})); // ARABIC-INDIC DIGIT THREE

struct RealCase {
    const char* text; // '_' the user's separator, '~' the other one
    std::optional<double> expected;
};

class ParseReal : public testing::TestWithParam<std::tuple<RealCase, QChar>> {};

TEST_P(ParseReal, DecimalWithAPointOrAComma)
{
    const auto& [c, separator] = GetParam();
    // The optionals are compared exactly, without a tolerance, so 33.4 must parse to the same
    // double as the literal. The streamed text shows which separator the failing run used.
    EXPECT_EQ(parseReal(withSeparator(c.text, separator), separator), c.expected)
        << withSeparator(c.text, separator).toStdString();
}

// Either separator can mark the decimals, so "1~5" is 1.5. The exception is the other separator in
// a text that looks like a grouped thousand: "1~000" could mean 1 or 1000 and is refused, while
// "0~500" and "1~0005" cannot be groups and parse. The user's own separator is not ambiguous, so
// "1_000" is 1. Blanks are allowed at both ends, unlike in parseInteger. Values outside the range
// of a double, 1e400 and 1e-400, are refused rather than turned into infinity or zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseReal,
    testing::Combine(
        testing::Values(RealCase{"37", 37.0}, RealCase{"12_5", 12.5}, RealCase{"33_4", 33.4},
                        RealCase{" 12_5 ", 12.5}, RealCase{"\t7\t", 7.0},
                        RealCase{"-1_5e2", -150.0}, RealCase{"+2_", 2.0}, RealCase{"_5", 0.5},
                        RealCase{"1e3", 1000.0}, RealCase{"1E-2", 0.01}, RealCase{"2_5e+1", 25.0},
                        RealCase{"1~5", 1.5}, RealCase{"~5", 0.5}, RealCase{"1~5e1", 15.0},
                        RealCase{"1_000", 1.0}, RealCase{"0~500", 0.5}, RealCase{"1~0005", 1.0005},
                        RealCase{"1~00", 1.0}, RealCase{"1~000", std::nullopt},
                        RealCase{"-12~500", std::nullopt}, RealCase{"1~000~000", std::nullopt},
                        RealCase{"1~000_5", std::nullopt}, RealCase{"", std::nullopt},
                        RealCase{"   ", std::nullopt}, RealCase{"_", std::nullopt},
                        RealCase{"-", std::nullopt}, RealCase{"1_5_5", std::nullopt},
                        RealCase{"1 5", std::nullopt}, RealCase{"--1", std::nullopt},
                        RealCase{"1e", std::nullopt}, RealCase{"1e+", std::nullopt},
                        RealCase{"e5", std::nullopt}, RealCase{"_e5", std::nullopt},
                        RealCase{"inf", std::nullopt}, RealCase{"-inf", std::nullopt},
                        RealCase{"nan", std::nullopt}, RealCase{"0x10", std::nullopt},
                        RealCase{"abc", std::nullopt}, RealCase{"1e400", std::nullopt},
                        RealCase{"1e-400", std::nullopt}),
        testing::ValuesIn(Separators)));

// What the entry check refuses as ambiguous, with '_' and '~' as above.
struct GroupedCase {
    const char* text;
    // True for a single group: one to three digits not starting with 0, the other separator, then
    // exactly three digits.
    bool grouped;
};

class GroupedThousand : public testing::TestWithParam<std::tuple<GroupedCase, QChar>> {};

TEST_P(GroupedThousand, IsOneGroupOfThreeDigits)
{
    const auto& [c, separator] = GetParam();
    // Both functions get the same separator, since which character counts as the grouping one
    // depends on it.
    EXPECT_EQ(isGroupedThousand(withSeparator(c.text, separator), separator), c.grouped)
        << withSeparator(c.text, separator).toStdString();
}

// Outer blanks and a sign do not matter, so " -12~500 " is grouped. "1234~000" has too many digits
// in front and "~500" none. "1~000~000" is not reported here although parseReal refuses it as
// well, so a false result does not mean that the text parses.
INSTANTIATE_TEST_SUITE_P(
    Texts, GroupedThousand,
    testing::Combine(testing::Values(GroupedCase{"1~000", true}, GroupedCase{"999~999", true},
                                     GroupedCase{" -12~500 ", true}, GroupedCase{"+1~000", true},
                                     GroupedCase{"1_000", false}, GroupedCase{"0~500", false},
                                     GroupedCase{"1234~000", false}, GroupedCase{"1~00", false},
                                     GroupedCase{"1~0000", false}, GroupedCase{"1~000~000", false},
                                     GroupedCase{"1~0~0", false}, GroupedCase{"~500", false},
                                     GroupedCase{"1~000e1", false}, GroupedCase{"a~000", false},
                                     GroupedCase{"1000", false}, GroupedCase{"", false}),
                     testing::ValuesIn(Separators)));

// The windows' numbers: the C formats' digits with the user's separator.
TEST(ShownDecimal, TakesTheGivenOrTheDefaultLocalesSeparator)
{
    // Only the point is exchanged; a text without one, such as "37500000", comes back as it was,
    // with no grouping added.
    EXPECT_EQ(shownDecimal(QStringLiteral("0.93"), u','), QStringLiteral("0,93"));
    EXPECT_EQ(shownDecimal(QStringLiteral("37500000"), u','), QStringLiteral("37500000"));
    EXPECT_EQ(shownDecimal(QStringLiteral("0.93"), u'.'), QStringLiteral("0.93"));
    for (const auto& [locale, text] :
         {std::pair{QLocale(QLocale::Portuguese, QLocale::Brazil), "52,4"},
          std::pair{QLocale::c(), "52.4"}}) {
        // shownFixed is given no separator here and follows Qt's default locale, which is global
        // to the process.
        QLocale::setDefault(locale);
        EXPECT_EQ(shownFixed(52.4, 1), QString::fromLatin1(text));
    }
    // Leaves the default at C whichever locale the loop ends with, because later tests in the
    // process would inherit it.
    QLocale::setDefault(QLocale::c());
}

// An empty result stands for a value that has no 32-bit integer after rounding.
struct RoundCase {
    double value;
    std::optional<std::int32_t> expected;
};

class RoundToInt : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt, NearestWithHalvesToEven)
{
    EXPECT_EQ(roundToInt(GetParam().value), GetParam().expected) << GetParam().value;
}

// Halves go to the even neighbour: 15.5 gives 16 but 14.5 gives 14. The range applies to the
// rounded value, so 2147483647.6, which would round to 2147483648, yields nothing. Infinity and
// NaN must be caught before a conversion to an integer, which C++ leaves undefined for them.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundToInt,
    testing::Values(RoundCase{15.5, 16}, RoundCase{14.5, 14}, RoundCase{0.5, 0}, RoundCase{-0.5, 0},
                    RoundCase{-1.5, -2}, RoundCase{31.36, 31},
                    RoundCase{2147483647.0, std::numeric_limits<std::int32_t>::max()},
                    RoundCase{-2147483648.0, std::numeric_limits<std::int32_t>::min()},
                    RoundCase{2147483647.6, std::nullopt}, RoundCase{1e12, std::nullopt},
                    RoundCase{std::numeric_limits<double>::infinity(), std::nullopt},
                    RoundCase{std::numeric_limits<double>::quiet_NaN(), std::nullopt}));

// Qt's default locale and the C library's locale, both set to a comma locale, change neither
// the C formats nor the texts whose separator is given.
class ProcessLocale : public testing::Test {
protected:
    // Runs after a failed ASSERT or a skip too, so neither global locale leaks into the tests that
    // follow, one of which requires the C library's point.
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
    }

    // Both locale tests call this after their switch. It passes a point as the separator while the
    // process uses a comma, so a function that consulted the locale would give itself away.
    static void expectTextsUnchanged()
    {
        expectFixedCases();
        EXPECT_EQ(parseReal(QStringLiteral("1.5"), u'.'), 1.5);
        EXPECT_EQ(parseReal(QStringLiteral("1,5"), u'.'), 1.5);
        // A comma is the decimal sign of the active locale, yet with a point given it counts as
        // the grouping sign and the text is refused.
        EXPECT_EQ(parseReal(QStringLiteral("1,000"), u'.'), std::nullopt);
        EXPECT_EQ(formatGeneral(37.5, u'.'), QStringLiteral("37.5"));
        EXPECT_EQ(roundToInt(15.5), 16);
    }
};

TEST_F(ProcessLocale, QtDefaultLocaleLeavesTextsUnchanged)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Confirms that the switch took effect; with a point still in place the checks would pass
    // without proving anything.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    expectTextsUnchanged();
}

TEST_F(ProcessLocale, CLibraryLocaleLeavesTextsUnchanged)
{
    bool switched = false;
    // Locale names differ between systems. setlocale returns null for one it does not have and
    // leaves the current locale alone, so the loop can simply try the next.
    for (const char* name : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            switched = true;
            break;
        }
    }
    // Without a comma locale there is nothing to check, so the test reports a skip rather than a
    // pass.
    if (!switched)
        GTEST_SKIP() << "no comma locale is generated on this machine";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    expectTextsUnchanged();
}

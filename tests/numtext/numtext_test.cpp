/*
 * Checks how numbers become text and text becomes numbers, and how values are rounded to whole
 * ones. Each test runs one function over a table of cases. Two readers are contrasted: parseNumber
 * takes a text as a whole or refuses it, while leadingNumber takes what it can from the start and
 * falls back to 0. Halves go to the even neighbour in grouping, in roundHalfEven and in the
 * integer conversions.
 */
#include "numtext/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "automation/error.h"

namespace {

// One row of a table: the input and the result expected for it.
template <typename In, typename Out>
struct Case {
    In in;
    Out out;
};

// A value that rounds to zero gives an empty text, not "0", so 0.4 and -0.4 do too. Ties go to the
// even number: 2.5 gives 2 and 3.5 gives 4.
TEST(NumText, GroupedWritesWholeNumbersWithDigitGroups) {
    const Case<double, std::string> cases[] = {
        {24456996, "24,456,996"},
        {500100, "500,100"},
        {0, ""},
        {125000000, "125,000,000"},
        {999, "999"},
        {1000, "1,000"},
        {-1234567, "-1,234,567"},
        {2.5, "2"},
        {3.5, "4"},
        {0.4, ""},
        {-0.4, ""},
        {1234567.5, "1,234,568"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numtext::grouped(c.in), c.out) << c.in;
}

TEST(NumText, PlainSingleKeepsSevenSignificantDigits) {
    // The exponent form starts at eight whole digits: 9999999 is still plain, 10000000 is 1E+07.
    // Trailing zeros are dropped, so 24456897, whose seven digits are 2.445690, ends in 569.
    const Case<float, std::string> cases[] = {
        {125000000.f, "1.25E+08"},
        {82000000.f, "8.2E+07"},
        {24456897.f, "2.44569E+07"},
        {500000.f, "500000"},
        {7000000.f, "7000000"},
        {9999999.f, "9999999"},
        {10000000.f, "1E+07"},
        {1.f, "1"},
        {0.f, "0"},
        {-0.f, "0"},
        {-50.00153f, "-50.00153"},
        {0.1f, "0.1"},
        {12.5f, "12.5"},
        {1e-5f, "0.00001"},
        {1.5e-6f, "1.5E-06"},
        {-3.4e38f, "-3.4E+38"},
        {123456789.f, "1.234568E+08"},
    };
    // The expected text labels a failure because a stream prints a float with six digits by
    // default, which would show 9999999 and 10000000 alike.
    for (const auto& c : cases)
        EXPECT_EQ(numtext::plainSingle(c.in), c.out) << c.out;
}

// 999999999999999 has fifteen digits and stays plain; 1e15 needs sixteen and takes the exponent
// form.
TEST(NumText, PlainDoubleKeepsFifteenSignificantDigits) {
    const Case<double, std::string> cases[] = {
        {180016800, "180016800"}, {180000000.5, "180000000.5"},
        {1e15, "1E+15"},          {999999999999999, "999999999999999"},
        {-0.25, "-0.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numtext::plainDouble(c.in), c.out) << c.out;
}

// A small negative level that rounds to zero loses its minus sign: -0.001 reads 0.00 dB.
TEST(NumText, DecibelsHaveTwoDecimals) {
    const Case<double, std::string> cases[] = {
        {-50.0015, "-50.00 dB"}, {-100, "-100.00 dB"}, {0, "0.00 dB"},
        {-0.001, "0.00 dB"},     {-3.456, "-3.46 dB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numtext::decibels(c.in), c.out) << c.in;
}

TEST(NumText, ParseNumberReadsWholeTexts) {
    // Too small a number, 1E-400, is read as 0, whereas the too large 1E400 is refused in the next
    // test.
    const Case<const char*, double> cases[] = {
        {"24,456,897", 24456897},
        {"8.2E+07", 82000000},
        {"7E06", 7000000},
        {"  125000000 ", 125000000},
        {"-30", -30},
        {"+1.5", 1.5},
        {".5", 0.5},
        {"2.", 2},
        {"1e-3", 0.001},
        {"1.25E+08", 125000000},
        {"1E-400", 0},
    };
    for (const auto& c : cases) {
        const auto value = numtext::parseNumber(c.in);
        // ASSERT ends the test here, so an empty optional is never dereferenced below.
        ASSERT_TRUE(value.has_value()) << c.in;
        EXPECT_DOUBLE_EQ(*value, c.out) << c.in;
    }
}

TEST(NumText, ParseNumberRefusesTextsThatAreNotNumbers) {
    for (const char* text :
         {"", "   ", "abc", "12abc", "1 2", "1e", "E5", "-", ".", ",5", "1.2.3", "&H1F", "1E400"}) {
        EXPECT_FALSE(numtext::parseNumber(text).has_value()) << text;
    }
}

TEST(NumText, LeadingNumberStopsAtTheFirstCharacterThatCannotContinueIt) {
    // Blanks are passed over even between digits, so "1 2 3" is 123, but a comma ends the number:
    // "50,000,000" is 50. &HFFFF is taken as a signed 16-bit value, 65535 - 65536 = -1, while
    // &H10000 stays 65536. An exponent without digits is ignored.
    const Case<const char*, double> cases[] = {
        {" 7E06", 7000000}, {"50,000,000", 50}, {"-30", -30},   {"abc", 0},     {"", 0},
        {"&H1F", 31},       {"&h0a", 10},       {"&HFF", 255},  {"&HFFFF", -1}, {"&H10000", 65536},
        {"&O17", 15},       {"&H", 0},          {"1 2 3", 123}, {"12 MHz", 12}, {"7E", 7},
        {"7E+", 7},         {"1.5.5", 1.5},     {"- 4", -4},    {"2D3", 2000},  {"1e400", HUGE_VAL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numtext::leadingNumber(c.in), c.out) << c.in;
}

TEST(NumText, RoundingTiesGoToEven) {
    // 1e300 must come back unchanged, which a detour through an integer type could not do.
    const Case<double, double> cases[] = {
        {2.5, 2},   {3.5, 4},  {-0.5, 0}, {937.5, 938}, {-1.5, -2},
        {-2.5, -2}, {0.49, 0}, {0.51, 1}, {-7.6, -8},   {1e300, 1e300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numtext::roundHalfEven(c.in), c.out) << c.in;
}

// Rounding comes before the range check: 32766.5 becomes 32766 and fits, but 32767.5 becomes 32768
// and overflows.
TEST(NumText, IntegerAndLongConversionsRoundAndRefuseToWrap) {
    EXPECT_EQ(numtext::toInteger(32766.5), 32766);
    EXPECT_EQ(numtext::toInteger(-32768.5), -32768);
    EXPECT_EQ(numtext::toLong(2147483646.5), 2147483646);
    EXPECT_EQ(numtext::toLong(-2147483648.0), std::numeric_limits<int32_t>::min());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double value : {32767.5, -32769.0, 40000.0, nan}) {
        try {
            numtext::toInteger(value);
            ADD_FAILURE() << value;
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_EQ(e.description(), "Overflow");
        }
    }
    for (double value : {2147483647.5, -2147483649.0, 1e10, nan}) {
        EXPECT_THROW(numtext::toLong(value), automation::AutomationError) << value;
    }
}

}  // namespace

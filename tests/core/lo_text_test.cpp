#include "core/lo_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct LoCase {
    const char* text;
    std::optional<double> hertz;
};

// Every reader of the LO box: grouped digits, exponents, a blank box as 0 Hz, and no number
// made of anything else.
TEST(LoText, OneRuleForEveryText) {
    const LoCase cases[] = {
        {"7,003,000", 7003000},
        {"24456897", 24456897},
        {"1.25E+08", 125000000},
        {"", 0},
        {"   ", 0},
        {"1 MHz", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const LoCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(velmora::readLoText(c.text), c.hertz);
    }
}

TEST(LoText, TheMessageQuotesAShortPieceOfTheText) {
    EXPECT_EQ(velmora::loTextError("1 MHz"), "The LO frequency \"1 MHz\" is not a number.");
    EXPECT_EQ(velmora::loTextError(std::string(100, '9')).size(),
              velmora::loTextError(std::string(200, '9')).size());
}

}  // namespace

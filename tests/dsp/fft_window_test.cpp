#include "dsp/fft_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using velmora::applyWindow;
using velmora::fillWindowTables;
using velmora::selectWindow;
using velmora::WindowTable;

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No window comes near -1, so an end value or centre that was never written stands out.
        hahn.fill(-1);
        blackman.fill(-1);
        blackHarris.fill(-1);
        hahn[1024] = blackman[1024] = blackHarris[1024] = 0;
        fillWindowTables(hahn, blackman, blackHarris);
    }

    WindowTable hahn, blackman, blackHarris;
    // The parentheses matter: braces would make a vector of the two elements 2049 and 0.
    std::vector<int16_t> rawBuf = std::vector<int16_t>(2049, 0);
    std::vector<int16_t> isamp = std::vector<int16_t>(1025, 0);
};

TEST_F(WindowTest, TablesHaveTheirEndValuesAndStaySymmetric) {
    EXPECT_EQ(hahn[0], 0.0f);
    EXPECT_EQ(hahn[1023], 0.0f);
    EXPECT_NEAR(blackman[0], 0, 1e-9);
    // The end value is the alternating sum 0.35875 - 0.48829 + 0.14128 - 0.01168 = 0.00006.
    EXPECT_NEAR(blackHarris[0], 0.00006, 1e-9);
    EXPECT_NEAR(blackHarris[1023], 0.00006, 1e-9);
    for (const WindowTable* w : {&hahn, &blackman, &blackHarris}) {
        EXPECT_EQ((*w)[1024], 0.0f);
        for (int n = 0; n < 1024; ++n) {
            ASSERT_NEAR((*w)[n], (*w)[1023 - n], 1e-6) << n;
            ASSERT_LE((*w)[n], 1.0f) << n;
        }
        // The windows are symmetric about 511.5, so the peak falls between two entries and 511 is
        // just below 1.
        EXPECT_GT((*w)[511], 0.9999f);
    }
}

// At n = 341 the arguments are 120, 240 and 360 degrees, so every term of each window counts.
TEST_F(WindowTest, TablesFollowTheirCosineSums) {
    EXPECT_NEAR(hahn[341], 0.75, 1e-6);
    EXPECT_NEAR(blackman[341], 0.42 + 0.25 - 0.04, 1e-6);
    EXPECT_NEAR(blackHarris[341], 0.35875 + 0.48829 / 2 - 0.14128 / 2 - 0.01168, 1e-6);
}

TEST_F(WindowTest, SelectsTheTableByName) {
    EXPECT_EQ(selectWindow("Hahn", hahn, blackman, blackHarris), &hahn);
    EXPECT_EQ(selectWindow("Blackman", hahn, blackman, blackHarris), &blackman);
    EXPECT_EQ(selectWindow("BlackHarris", hahn, blackman, blackHarris), &blackHarris);
    // The name has to match exactly; an unknown one gives a null pointer, which the caller must
    // check.
    EXPECT_EQ(selectWindow("Blackman-Harris", hahn, blackman, blackHarris), nullptr);
    EXPECT_EQ(selectWindow("", hahn, blackman, blackHarris), nullptr);
}

// Only the I samples (even positions) are read; products are rounded once, ties to even.
TEST_F(WindowTest, WindowsTheISamplesWithTiesToEven) {
    WindowTable half{};
    std::fill(half.begin(), half.begin() + 1024, 0.5f);
    const int16_t in[] = {3, 5, -3, -5, 7, 32767, -32768, 1};
    // For example 3 * 0.5 = 1.5 and 5 * 0.5 = 2.5 both go to 2, while 32767 * 0.5 = 16383.5 goes
    // up to 16384.
    const int16_t out[] = {2, 2, -2, -2, 4, 16384, -16384, 0};
    for (int n = 0; n < 8; ++n) {
        rawBuf[2 * n] = in[n];
        // A Q sample read by mistake would give about 6172, far from the expected values.
        rawBuf[2 * n + 1] = 12345;
    }
    isamp[1024] = 77;
    applyWindow(half, rawBuf, isamp);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(isamp[n], out[n]) << n;
    }
    EXPECT_EQ(isamp[1024], 77);

    // 5 * 0.1f is 0.50000000745...: the exact product rounds up, even though it would round
    // to exactly 0.5 (and then down) in single precision.
    WindowTable tenth{};
    tenth[0] = 0.1f;
    rawBuf[0] = 5;
    applyWindow(tenth, rawBuf, isamp);
    EXPECT_EQ(isamp[0], 1);
}

TEST_F(WindowTest, FullScaleSampleAtTheCentreStaysInRange) {
    rawBuf[2 * 511] = -32768;
    rawBuf[2 * 512] = 32767;
    for (const WindowTable* w : {&hahn, &blackman, &blackHarris}) {
        applyWindow(*w, rawBuf, isamp);
        // The centre weights fall short of 1 by a few millionths, which takes less than 0.2 off a
        // full-scale sample, so rounding restores it.
        EXPECT_EQ(isamp[511], -32768);
        EXPECT_EQ(isamp[512], 32767);
        EXPECT_EQ(isamp[0], 0);
    }
}

// A table that is not one of the three may hold anything; the samples still stay Integers.
TEST_F(WindowTest, ForeignTableValuesSaturate) {
    WindowTable odd{};
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {2.0f, -2.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN()};
    // 30000 * 2 = 60000 is clamped to 32767, and NaN has a fixed result too, the lower limit.
    const int16_t out[] = {32767, -32768, 32767, -32768, -32768};
    for (int n = 0; n < 5; ++n) {
        odd[n] = values[n];
        rawBuf[2 * n] = 30000;
    }
    applyWindow(odd, rawBuf, isamp);
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(isamp[n], out[n]) << n;
    }
}

TEST_F(WindowTest, RejectsShortArrays) {
    std::vector<int16_t> shortRaw(2046), shortOut(1023);
    EXPECT_THROW(applyWindow(hahn, shortRaw, isamp), std::invalid_argument);
    EXPECT_THROW(applyWindow(hahn, rawBuf, shortOut), std::invalid_argument);
}

}  // namespace

#include "dsp/bin_to_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include "dsp/audio_fft.h"
#include "dsp/fft_window.h"

namespace {

using velmora::binMagnitude;
using velmora::binsToLevels;
using velmora::BinToLevel;
using velmora::levelOfMagnitude;

constexpr float kDbScale = 327.67f;

TEST(BinToLevelTest, MagnitudeOfABin) {
    EXPECT_EQ(binMagnitude(3, 4), 5.0f);
    EXPECT_EQ(binMagnitude(-3, -4), 5.0f);
    EXPECT_EQ(binMagnitude(0, 0), 0.0f);
}

// 64 is -100 dB and 6,400,000 is 0 dB; each factor of ten adds 20 dB (6553.4 units).
TEST(BinToLevelTest, LevelsOfMagnitudes) {
    struct Case {
        float mag;
        int16_t level;
    };
    for (const Case& c :
         {Case{0, 0}, Case{0.25f, 0}, Case{63.9f, 0}, Case{64, 0}, Case{64.1f, 4}, Case{65, 44},
          Case{256, 3945}, Case{640, 6553}, Case{6400, 13107}, Case{640000, 26214},
          Case{6.4e6f, 32767}, Case{1e7f, 32767}, Case{3.4e38f, 32767}}) {
        EXPECT_EQ(levelOfMagnitude(c.mag, kDbScale), c.level) << c.mag;
    }
    EXPECT_EQ(BinToLevel(384, 512, kDbScale), levelOfMagnitude(640, kDbScale));
    // A larger scale than the program's would pass the Integer range; the level saturates.
    EXPECT_EQ(levelOfMagnitude(1e7f, 400), 32767);
}

// The batch form takes a faster route; its levels must equal BinToLevel's for every bin. The
// hardest places are the magnitudes where the level steps up: every one of them is searched
// out and checked together with its neighbouring floats.
TEST(BinsToLevelsTest, MatchesBinToLevelAtEveryLevelStep) {
    std::vector<float> mags;
    uint32_t low = std::bit_cast<uint32_t>(60.0f);
    const uint32_t high = std::bit_cast<uint32_t>(7e6f);
    for (int level = 1; level <= 32767; ++level) {
        // Smallest magnitude reaching `level`.
        uint32_t lo = low;
        uint32_t hi = high;
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (levelOfMagnitude(std::bit_cast<float>(mid), kDbScale) >= level) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        for (uint32_t b = lo - 2; b <= lo + 2; ++b) {
            mags.push_back(std::bit_cast<float>(b));
        }
        low = lo;
    }
    const std::vector<float> zeros(mags.size(), 0);
    std::vector<int16_t> levels(mags.size());
    binsToLevels(mags, zeros, levels, kDbScale);
    for (size_t n = 0; n < mags.size(); ++n) {
        ASSERT_EQ(levels[n], BinToLevel(mags[n], 0, kDbScale)) << "magnitude " << mags[n];
    }
}

TEST(BinsToLevelsTest, MatchesBinToLevelOnAnyBins) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> component(-1, 1);
    std::uniform_real_distribution<float> exponent(-3, 8);
    std::vector<float> re, im;
    for (int n = 0; n < 20000; ++n) {
        const float scale = std::pow(10.0f, exponent(rng));
        re.push_back(component(rng) * scale);
        im.push_back(component(rng) * scale);
    }
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float v :
         {0.0f, -0.0f, 1e-45f, 0.25f, 0.2500001f, 64.0f, -64.0f, 6.4e6f, 3e38f, inf, -inf, nan}) {
        re.push_back(v);
        im.push_back(0);
    }
    for (float scale : {327.67f, 400.0f, 0.0f, -1.0f}) {
        std::vector<int16_t> levels(re.size());
        binsToLevels(re, im, levels, scale);
        for (size_t n = 0; n < re.size(); ++n) {
            ASSERT_EQ(levels[n], BinToLevel(re[n], im[n], scale))
                << "bin (" << re[n] << ", " << im[n] << "), scale " << scale;
        }
    }
}

// The running maximum of Mag, taken before the floor of 0.25: strictly greater replaces, so the
// first of equal maxima wins, and it starts from the caller's peak.
TEST(BinsToLevelsTest, TracksThePeakMagnitude) {
    struct Case {
        std::vector<float> re;
        float startMag;
        float peakMag;
        int16_t peakIdx;
    };
    std::vector<float> lateMaximum(512, 1);
    lateMaximum[300] = 5;
    for (const Case& c : {Case{{0.1f, 0.2f, 0.15f}, 0, 0.2f, 1}, Case{{3, 7, 7, 2}, 0, 7, 1},
                          Case{{3, 7, 7, 2}, 8, 8, -1}, Case{std::vector<float>(512, 0), 0, 0, -1},
                          Case{lateMaximum, 0, 5, 300}}) {
        const std::vector<float> im(c.re.size(), 0);
        std::vector<int16_t> levels(c.re.size());
        float peakMag = c.startMag;
        int16_t peakIdx = -1;
        binsToLevels(c.re, im, levels, kDbScale, peakMag, peakIdx);
        EXPECT_EQ(peakMag, c.peakMag);
        EXPECT_EQ(peakIdx, c.peakIdx);
    }
}

TEST(BinsToLevelsTest, RejectsShortBins) {
    std::vector<float> bins(511), full(512);
    std::vector<int16_t> levels(512);
    EXPECT_THROW(binsToLevels(bins, full, levels, kDbScale), std::invalid_argument);
    EXPECT_THROW(binsToLevels(full, bins, levels, kDbScale), std::invalid_argument);
}

// The whole chain of a pass: window, transform, levels.
class SpectrumLevelsTest : public ::testing::Test {
  protected:
    std::vector<int16_t> levels(const velmora::WindowTable& window, double amplitude) {
        for (int n = 0; n < 1024; ++n) {
            rawBuf[2 * n] = static_cast<int16_t>(
                std::round(amplitude * std::cos(2 * std::numbers::pi * 100 * n / 1024)));
        }
        velmora::applyWindow(window, rawBuf, isamp);
        velmora::AudioFFT::FFT1024(isamp, re, im);
        std::vector<int16_t> out(512);
        for (int i = 0; i < 512; ++i) {
            out[i] = BinToLevel(re[i], im[i], kDbScale);
        }
        return out;
    }

    velmora::WindowTable hahn, blackman, blackHarris;
    std::vector<int16_t> rawBuf = std::vector<int16_t>(2049, 0);
    std::vector<int16_t> isamp = std::vector<int16_t>(1025, 0);
    std::vector<float> re = std::vector<float>(1025, 0);
    std::vector<float> im = std::vector<float>(1025, 0);

    void SetUp() override { velmora::fillWindowTables(hahn, blackman, blackHarris); }
};

TEST_F(SpectrumLevelsTest, SilenceIsMinus100DbEverywhere) {
    const std::vector<int16_t> l = levels(blackHarris, 0);
    EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](int16_t v) { return v == 0; }));
}

TEST_F(SpectrumLevelsTest, FullScaleToneReachesTheTop) {
    // Hann's mean of 0.5 puts the peak above 0 dB: clamped to the top.
    std::vector<int16_t> l = levels(hahn, 32767);
    EXPECT_EQ(std::max_element(l.begin(), l.end()) - l.begin(), 100);
    EXPECT_EQ(l[100], 32767);
    // Blackman-Harris' mean of 0.35875 puts it about half a dB below.
    l = levels(blackHarris, 32767);
    EXPECT_EQ(std::max_element(l.begin(), l.end()) - l.begin(), 100);
    EXPECT_NEAR(l[100], 32767 - 0.535 * 327.67, 10);
}

}  // namespace

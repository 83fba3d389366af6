#include "core/bin_to_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/fft_window.h"
#include "fft/audio_fft.h"

namespace {

using velmora::binMagnitude;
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

#include "wideband/spectrum_estimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "dsp/fft_window.h"
#include "dsp/quadrature_transform.h"

namespace {

using velmora::wideband::SpectrumEstimator;
using velmora::wideband::WindowShape;

constexpr float kDbScale = 327.67f;
constexpr double kFullScale = 32767;  // the largest 16-bit sample
constexpr int kPartsSize = 1024;

// e^(+j 2 pi bins n / size) times `amplitude` (1.0 = full scale), `count` samples.
std::vector<std::complex<float>> carrier(double bins, int size, double amplitude, int count) {
    std::vector<std::complex<float>> x(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        const double angle = 2 * std::numbers::pi * bins * n / size;
        x[static_cast<size_t>(n)] =
            std::complex<float>(static_cast<float>(amplitude * std::cos(angle)),
                                static_cast<float>(amplitude * std::sin(angle)));
    }
    return x;
}

std::vector<float> levelsOf(SpectrumEstimator& estimator,
                            const std::vector<std::complex<float>>& samples) {
    estimator.accumulate(samples);
    std::vector<float> levels(static_cast<size_t>(estimator.size()));
    estimator.average(levels);
    return levels;
}

// The dB reading of the 48 kHz path for a carrier `bins` bins above the LO in 16-bit I/Q of
// the given amplitude (1.0 = 32767): windowed, transformed in quadrature, turned into display
// levels and read as the chart reads them.
float readingOf48kHzPath(WindowShape shape, int bins, double amplitude) {
    std::array<int16_t, 2 * kPartsSize> raw{};
    for (int n = 0; n < kPartsSize; ++n) {
        const double angle = 2 * std::numbers::pi * bins * n / kPartsSize;
        raw[2 * n] = static_cast<int16_t>(std::lround(amplitude * kFullScale * std::cos(angle)));
        raw[2 * n + 1] =
            static_cast<int16_t>(std::lround(amplitude * kFullScale * std::sin(angle)));
    }
    velmora::WindowTable hahn{}, blackman{}, blackHarris{};
    velmora::fillWindowTables(hahn, blackman, blackHarris);
    const velmora::WindowTable& window = shape == WindowShape::Hann ? hahn : blackHarris;
    std::array<int16_t, kPartsSize> isamp{}, qsamp{};
    velmora::applyWindow(window, raw, isamp);
    velmora::applyWindow(window, std::span<const int16_t>(raw).subspan(1), qsamp);
    velmora::QuadratureTransform transform;
    std::array<int16_t, kPartsSize> levels{};
    transform.levels(isamp, qsamp, levels, kDbScale, false);
    return levels[static_cast<size_t>(velmora::kQuadratureCentre + bins)] / kDbScale - 100;
}

// The display's scale ends at 0 dB and -100 dB: a level beyond them shows at the end.
float shown(float dB) {
    return std::clamp(dB, -100.0f, 0.0f);
}

// A carrier reads on the 48 kHz path's scale at every size, with each window: at full scale
// (where Hann's reading, +2.35 dB, is above the display's top, as on that path) and 20 dB down.
TEST(SpectrumEstimator, CarrierReadsAsOnThe48kHzPath) {
    struct Case {
        WindowShape shape;
        int size;
        double amplitude;
        float expectedDb;  // the level worked out for the window's coherent gain
    };
    const Case cases[] = {
        {WindowShape::BlackmanHarris, 1024, 1.0, -0.534f},
        {WindowShape::BlackmanHarris, 8192, 1.0, -0.534f},
        {WindowShape::BlackmanHarris, 65536, 0.1, -20.534f},
        {WindowShape::Hann, 1024, 1.0, 2.350f},
        {WindowShape::Hann, 8192, 1.0, 2.350f},
        {WindowShape::Hann, 1024, 0.1, -17.650f},
        {WindowShape::Hann, 65536, 0.1, -17.650f},
    };
    // 64 bins of 1024 above the centre: the same frequency at every size.
    constexpr int kPartsBin = 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", amplitude " << c.amplitude
                                        << (c.shape == WindowShape::Hann ? ", Hann" : ", BH"));
        const int bin = kPartsBin * c.size / kPartsSize;
        SpectrumEstimator estimator(c.size, c.shape);
        const std::vector<float> levels =
            levelsOf(estimator, carrier(bin, c.size, c.amplitude * kFullScale / 32768, c.size));
        const float level = levels[static_cast<size_t>(c.size / 2 + bin)];
        EXPECT_NEAR(level, c.expectedDb, 0.01);
        EXPECT_NEAR(shown(level), readingOf48kHzPath(c.shape, kPartsBin, c.amplitude), 0.5);
    }
}

// Levels run from the lowest frequency up: a carrier k bins from the tuned frequency peaks at
// level size/2 + k, the lowest bin (-size/2) at level 0.
TEST(SpectrumEstimator, LevelsAreShiftedLowestFrequencyFirst) {
    constexpr int kSize = 256;
    for (int bins : {-128, -77, -1, 0, 1, 100, 127}) {
        SCOPED_TRACE(bins);
        SpectrumEstimator estimator(kSize, WindowShape::BlackmanHarris);
        const std::vector<float> levels = levelsOf(estimator, carrier(bins, kSize, 0.5, kSize));
        const auto peak = std::max_element(levels.begin(), levels.end()) - levels.begin();
        EXPECT_EQ(peak, kSize / 2 + bins);
    }
}

// Power is averaged before it becomes dB: a block at full amplitude and one at half average to
// (1 + 1/4) / 2 of the power, 2.04 dB below the first (the mean of the dB would be 3.01 below).
// The average starts a new mean.
TEST(SpectrumEstimator, AveragesLinearPowerAndStartsAgain) {
    constexpr int kSize = 1024;
    constexpr int kBin = 10;
    SpectrumEstimator estimator(kSize, WindowShape::Hann);
    const float one = levelsOf(estimator, carrier(kBin, kSize, 0.5, kSize))[kSize / 2 + kBin];

    std::vector<std::complex<float>> blocks = carrier(kBin, kSize, 0.5, 2 * kSize);
    for (size_t n = kSize; n < blocks.size(); ++n)
        blocks[n] *= 0.5f;
    estimator.accumulate(std::span(blocks).first(kSize));
    estimator.accumulate(std::span(blocks).last(kSize));
    EXPECT_EQ(estimator.transforms(), 2);
    std::vector<float> levels(kSize);
    estimator.average(levels);
    EXPECT_NEAR(levels[kSize / 2 + kBin], one + 10 * std::log10(0.625f), 0.01);
    EXPECT_EQ(estimator.transforms(), 0);

    // Both blocks in one call: the same mean.
    EXPECT_NEAR(levelsOf(estimator, blocks)[kSize / 2 + kBin], levels[kSize / 2 + kBin], 0.001);
}

// White noise of power P in every sample reads P x ENBW / size below a full-scale carrier in
// each bin: the noise bandwidth a plan takes for its RBW is the one the levels have.
TEST(SpectrumEstimator, NoiseReadsWithTheWindowsNoiseBandwidth) {
    constexpr int kSize = 4096;
    constexpr int kTransforms = 64;
    for (WindowShape shape : {WindowShape::Hann, WindowShape::BlackmanHarris}) {
        SCOPED_TRACE(shape == WindowShape::Hann ? "Hann" : "Blackman-Harris");
        // A fixed sequence, uniform on -0.5..0.5 in I and in Q: power 2 / 12.
        uint32_t state = 12345;
        const auto uniform = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>((state >> 8) / 16777216.0 - 0.5);
        };
        std::vector<std::complex<float>> noise(kSize * kTransforms);
        for (auto& x : noise)
            x = {uniform(), uniform()};
        const double power = 2.0 / 12;

        SpectrumEstimator estimator(kSize, shape);
        double meanPower = 0;
        for (float level : levelsOf(estimator, noise))
            meanPower += std::pow(10.0, level / 10) / kSize;
        const float fullScale = levelsOf(estimator, carrier(0, kSize, 1.0, kSize))[kSize / 2];
        const double enbw = velmora::wideband::equivalentNoiseBandwidth(shape);
        EXPECT_NEAR(10 * std::log10(meanPower) - fullScale, 10 * std::log10(power * enbw / kSize),
                    0.1);
    }
}

TEST(SpectrumEstimator, RejectsWhatItCannotDo) {
    for (int size : {0, 128, 1000, 131072}) {
        SCOPED_TRACE(size);
        EXPECT_THROW(SpectrumEstimator(size, WindowShape::Hann), std::invalid_argument);
    }
    SpectrumEstimator estimator(256, WindowShape::Hann);
    std::vector<float> levels(256);
    EXPECT_THROW(estimator.average(levels), std::invalid_argument);
    EXPECT_THROW(estimator.accumulate(std::vector<std::complex<float>>(300)),
                 std::invalid_argument);
    EXPECT_THROW(estimator.accumulate({}), std::invalid_argument);
    estimator.accumulate(std::vector<std::complex<float>>(512));
    std::vector<float> tooFew(255);
    EXPECT_THROW(estimator.average(tooFew), std::invalid_argument);
    // Silence reads the floor, not minus infinity.
    estimator.average(levels);
    EXPECT_EQ(levels[0], SpectrumEstimator::kSilenceDb);
}

}  // namespace

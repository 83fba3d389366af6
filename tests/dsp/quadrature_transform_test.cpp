#include "dsp/quadrature_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/audio_fft.h"
#include "dsp/bin_to_level.h"
#include "dsp/fft_window.h"

namespace {

using velmora::kQuadratureCentre;

constexpr float kDbScale = 327.67f;
constexpr double kAmplitude = 3276.7;  // -20 dBFS

struct Capture {
    std::array<int16_t, 2048> raw{};  // interleaved I/Q
    std::array<int16_t, 1025> isamp{};
    std::array<int16_t, 1025> qsamp{};
};

// A carrier `bins` bins above the LO (below it when negative) with its phase at frame 0,
// windowed with the Blackman-Harris window as a pass windows it.
Capture carrier(double bins, double phase) {
    Capture c;
    for (int n = 0; n < 1024; ++n) {
        const double angle = 2 * std::numbers::pi * bins * n / 1024 + phase;
        c.raw[2 * n] = static_cast<int16_t>(std::lround(kAmplitude * std::cos(angle)));
        c.raw[2 * n + 1] = static_cast<int16_t>(std::lround(kAmplitude * std::sin(angle)));
    }
    velmora::WindowTable hahn{}, blackman{}, blackHarris{};
    velmora::fillWindowTables(hahn, blackman, blackHarris);
    velmora::applyWindow(blackHarris, c.raw, c.isamp);
    velmora::applyWindow(blackHarris, std::span<const int16_t>(c.raw).subspan(1), c.qsamp);
    return c;
}

double db(int16_t level) {
    return level / 327.67 - 100;
}

// The in-phase reading of a carrier above the LO: the transform of I alone.
int16_t inPhaseLevel(const Capture& c, int bin) {
    std::array<float, 1024> re{}, im{};
    velmora::AudioFFT::FFT1024(c.isamp, re, im);
    return velmora::BinToLevel(re[static_cast<size_t>(bin)], im[static_cast<size_t>(bin)],
                               kDbScale);
}

TEST(QuadratureTransformTest, ACarrierReadsOnItsSideAtTheInPhaseLevelWithoutAnImage) {
    struct Case {
        double bins;
        double phase;
    };
    const Case cases[] = {{100, 0},    {100, 1.3}, {-100, 0.4},   {-100, 2.9},
                          {37.5, 0.7}, {-37.5, 5}, {460, 0.2},    {-460, 4.1},
                          {3, 1.1},    {-12, 0.0}, {250.25, 3.3}, {-480, 0.5}};
    velmora::QuadratureTransform transform;
    std::vector<int16_t> levels(1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bins << " bins, phase " << c.phase);
        const Capture capture = carrier(c.bins, c.phase);
        transform.levels(capture.isamp, capture.qsamp, levels, kDbScale, false);
        const int at = kQuadratureCentre + static_cast<int>(std::floor(c.bins));
        const int16_t read = std::max(levels[static_cast<size_t>(at)],
                                      levels[static_cast<size_t>(std::min(1023, at + 1))]);
        const int mirror = kQuadratureCentre - static_cast<int>(std::lround(c.bins));
        EXPECT_LE(db(levels[static_cast<size_t>(mirror)]), db(read) - 60) << "the image";
        if (c.bins >= 1 && c.bins == std::floor(c.bins)) {
            // On a bin above the LO the in-phase reading is right: the two agree.
            EXPECT_NEAR(db(read), db(inPhaseLevel(capture, static_cast<int>(c.bins))), 0.05);
        }
        // Blackman-Harris loses at most 0.83 dB between two bins.
        EXPECT_NEAR(db(read), -20 + 20 * std::log10(512 * 0.35875 * 32767 / 256) + 12.041 - 100,
                    0.9);
    }
}

TEST(QuadratureTransformTest, AMirroredCaptureReadsEachCarrierOnTheOtherSide) {
    velmora::QuadratureTransform transform;
    std::vector<int16_t> plain(1024), mirrored(1024);
    const Capture capture = carrier(200, 0.8);
    transform.levels(capture.isamp, capture.qsamp, plain, kDbScale, false);
    transform.levels(capture.isamp, capture.qsamp, mirrored, kDbScale, true);
    for (int i = 1; i < 1024; ++i)
        EXPECT_NEAR(mirrored[static_cast<size_t>(i)], plain[static_cast<size_t>(1024 - i)], 1) << i;
}

TEST(QuadratureTransformTest, StitchingKeepsTheSlicesAndTheLargestLevelOfEachPoint) {
    // Level 100 + k at k bins from the centre, for k = -5..5.
    std::vector<int16_t> levels(1024, 0);
    for (int k = -5; k <= 5; ++k)
        levels[static_cast<size_t>(kQuadratureCentre + k)] = static_cast<int16_t>(100 + k);
    // Ten points of two bins; the centre at bin 10, slices 2..5 bins either side of it.
    std::vector<int16_t> points(10, 0);
    points[7] = 200;
    velmora::stitchSlices(levels, 10, 2, 2, 5, points);
    EXPECT_EQ(points, (std::vector<int16_t>{0, 0, 95, 97, 98, 0, 103, 200, 0, 0}));

    // Bins beyond either end of the trace are left out.
    std::vector<int16_t> edge(2, 0);
    velmora::stitchSlices(levels, 1, 2, 2, 5, edge);
    EXPECT_EQ(edge, (std::vector<int16_t>{0, 102}));
    EXPECT_THROW(velmora::stitchSlices(levels, 1, 2, 2, 512, edge), std::invalid_argument);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "sim/baseband.h"
#include "spectrum.h"
#include "tone.h"

namespace simtest {
namespace {

constexpr double kClock = 125e6;
constexpr double kLo = 7000000;
constexpr double kSilent = -std::numeric_limits<double>::infinity();
// Transforms of 4096 frames: bins of 11.72 Hz, averaged over the 10.4 s of a band's loop, so
// that the band's power and density read true to a few hundredths of a dB.
constexpr size_t kLength = 4096;
constexpr double kBinHz = kRate / kLength;
constexpr size_t kFrames = 122 * kLength;

sim::Scene bandScene(std::vector<sim::Band> bands, std::vector<sim::Signal> signals = {}) {
    sim::Scene scene;
    scene.noiseDbfs = kSilent;
    scene.dcOffsetDbfs = kSilent;
    scene.bands = std::move(bands);
    scene.signals = std::move(signals);
    return scene;
}

sim::LoSetting loAt(double hz, int attenuationDb = 0) {
    return {hz, kClock, 0, false, attenuationDb};
}

// `frames` frames in buffers of 1024, after a few buffers at the LO of 7 MHz (so that a case
// at another LO is a retune).
std::vector<int16_t> recordAt(sim::Baseband& baseband, const sim::LoSetting& lo,
                              size_t frames = kFrames) {
    std::vector<int16_t> buffer(2048);
    for (int k = 0; k < 4; ++k)
        baseband.generate(loAt(kLo), buffer);
    std::vector<int16_t> all;
    for (size_t done = 0; done < frames; done += 1024) {
        baseband.generate(lo, buffer);
        all.insert(all.end(), buffer.begin(), buffer.end());
    }
    return all;
}

// The density's bins in the order of frequency, from -24 kHz upwards, and their frequencies.
struct Spectrum {
    std::vector<double> hz;
    std::vector<double> density;  // squared sample units per hertz

    explicit Spectrum(std::span<const int16_t> interleaved) {
        const std::vector<double> bins = densityOf(interleaved, kLength, kRate);
        for (size_t k = 0; k < kLength; ++k) {
            const size_t bin = (k + kLength / 2) % kLength;
            hz.push_back((static_cast<double>(k) - kLength / 2.0) * kBinHz);
            density.push_back(bins[bin]);
        }
    }

    double power(double lowHz, double highHz) const {
        double sum = 0;
        for (size_t k = 0; k < hz.size(); ++k) {
            if (hz[k] >= lowHz && hz[k] <= highHz)
                sum += density[k] * kBinHz;
        }
        return sum;
    }
    double total() const { return power(-kRate, kRate); }

    // The width between the points where the power below reaches (1 - fraction) / 2 and
    // (1 + fraction) / 2 of the total, each interpolated within its bin.
    double occupiedHz(double fraction) const {
        const double all = total();
        const auto crossing = [&](double share) {
            double sum = 0;
            for (size_t k = 0; k < hz.size(); ++k) {
                const double bin = density[k] * kBinHz;
                if (sum + bin >= share * all)
                    return hz[k] - kBinHz / 2 + kBinHz * (share * all - sum) / bin;
                sum += bin;
            }
            return hz.back();
        };
        return crossing((1 + fraction) / 2) - crossing((1 - fraction) / 2);
    }
};

// The power of a density in dBFS per hertz over a width, in squared sample units: 0 dBFS is a
// full-scale complex sine.
double powerOf(double densityDbfsPerHz, double widthHz) {
    return 32767.0 * 32767.0 * widthHz * std::pow(10.0, densityDbfsPerHz / 10);
}

double db(double ratio) {
    return 10 * std::log10(ratio);
}

struct BandCase {
    const char* what;
    sim::LoSetting lo;
    sim::Band band;
    double shownHz;  // the band's centre in the baseband
    double gainDb;   // of the DDS tone that hears it and the attenuator
};

TEST(NoiseBand, IsHeardFlatAtItsDensityWithSharpEdges) {
    const double imageLo = kClock - kLo;
    const double imageGainDb = 20 * std::log10(sinc(imageLo / kClock) / sinc(kLo / kClock));
    const BandCase cases[] = {
        {"above the LO", loAt(kLo), {kLo + 6000, 4000, -60}, 6000, 0},
        {"below the LO", loAt(kLo), {kLo - 9000, 1000, -55}, -9000, 0},
        {"retuned", loAt(kLo + 5000), {kLo + 6000, 4000, -60}, 1000, 0},
        {"attenuated", loAt(kLo, 10), {kLo + 6000, 4000, -60}, 6000, -10},
        {"40 kHz wide around the LO", loAt(kLo), {kLo, 40000, -75}, 0, 0},
        {"near the image, inverted", loAt(kLo), {imageLo + 5000, 2000, -60}, -5000, imageGainDb},
        {"1 Hz wide", loAt(kLo), {kLo + 3000, 1, -30}, 3000, 0},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Baseband baseband(bandScene({c.band}));
        const Spectrum spectrum(recordAt(baseband, c.lo));
        const double width = c.band.widthHz;
        // Nothing beyond a few bins of the edges: the window's spread of the edge.
        const double low = c.shownHz - width / 2 - 4 * kBinHz;
        const double high = c.shownHz + width / 2 + 4 * kBinHz;
        EXPECT_LT(spectrum.total() - spectrum.power(low, high), 1e-4 * spectrum.total());
        // The power of noise this narrow wanders, as it should, even over the 10.4 s recorded.
        if (width < 100)
            continue;
        const double expected = powerOf(c.band.densityDbfsPerHz + c.gainDb, width);
        EXPECT_NEAR(db(spectrum.total() / expected), 0, 0.05);
        // Flat: the middle half at the density, and 99% of the power within 99% of the width
        // (the noise of its 0.5% tails moves each edge by up to a bin).
        const double middle = spectrum.power(c.shownHz - width / 4, c.shownHz + width / 4);
        EXPECT_NEAR(db(middle / powerOf(c.band.densityDbfsPerHz + c.gainDb, width / 2)), 0, 0.1);
        EXPECT_NEAR(spectrum.occupiedHz(0.99), 0.99 * width, 2 * kBinHz);
    }
}

// As an anti-alias filter would: what lies beyond the card's 24 kHz neither shows nor folds.
TEST(NoiseBand, IsHeardOnlyWithinTheSoundCardsBand) {
    const sim::Band across = {kLo + 24000, 12000, -60};  // 18 to 30 kHz above the LO
    sim::Baseband baseband(bandScene({across}));
    const Spectrum spectrum(recordAt(baseband, loAt(kLo)));
    const double density = powerOf(-60, 1);
    EXPECT_NEAR(db(spectrum.power(18500, 20500) / (2000 * density)), 0, 0.25);
    // Where the part beyond 24 kHz would fold: -24 to -18 kHz.
    EXPECT_LT(spectrum.power(-24000, -17000), 1e-6 * 12000 * density);
    EXPECT_LT(spectrum.power(-17000, 17900), 1e-6 * 12000 * density);

    sim::Baseband beyond(bandScene({{kLo + 40000, 10000, -20}}));
    const std::vector<int16_t> silent = recordAt(beyond, loAt(kLo), 4096);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](int16_t v) { return v == 0; }));
}

// Real noise: the power of one transform's bin scatters as noise does (exponentially: its
// standard deviation equals its mean), and two bands of a scene are independent.
TEST(NoiseBand, IsRandomLikeNoise) {
    sim::Baseband baseband(bandScene({{kLo + 5000, 4000, -60}, {kLo + 5000, 4000, -60}}));
    const std::vector<int16_t> samples = recordAt(baseband, loAt(kLo));
    const double expected = powerOf(-60, 4000) * 2;
    EXPECT_NEAR(db(Spectrum(samples).total() / expected), 0, 0.15);

    std::vector<double> bins;
    for (size_t s = 0; s < kFrames / 1024; ++s) {
        const std::span<const int16_t> one(samples.data() + 2 * 1024 * s, 2048);
        const std::vector<double> density = densityOf(one, 1024, kRate);
        // 4 to 6 kHz above the LO, away from the edges.
        for (size_t k = 86; k < 128; ++k)
            bins.push_back(density[k]);
    }
    double sum = 0;
    double squares = 0;
    for (const double bin : bins) {
        sum += bin;
        squares += bin * bin;
    }
    const double mean = sum / static_cast<double>(bins.size());
    const double deviation = std::sqrt(squares / static_cast<double>(bins.size()) - mean * mean);
    EXPECT_NEAR(deviation / mean, 1, 0.1);
}

// The bands' noise and an FM carrier's phase run on from buffer to buffer: four buffers hold
// what one of four times the length holds, and the same scene records the same samples.
TEST(NoiseBand, RunsOnFromBufferToBufferAndRepeats) {
    const sim::Scene scene = bandScene({{kLo + 8000, 3000, -60}, {kLo + 22000, 6000, -60}},
                                       {{kLo - 3000, -20, 0, 0, 0, 1000.5, 77.25}});
    sim::Baseband quarters(scene);
    sim::Baseband whole(scene);
    sim::Baseband twin(scene);
    std::vector<int16_t> pieces;
    for (int k = 0; k < 4; ++k) {
        std::vector<int16_t> buffer(2048);
        quarters.generate(loAt(kLo), buffer);
        pieces.insert(pieces.end(), buffer.begin(), buffer.end());
    }
    std::vector<int16_t> once(pieces.size());
    whole.generate(loAt(kLo), once);
    for (size_t n = 0; n < once.size(); ++n)
        ASSERT_NEAR(pieces[n], once[n], 1) << n;
    std::vector<int16_t> again(pieces.size());
    twin.generate(loAt(kLo), again);
    EXPECT_EQ(again, once);
}

}  // namespace
}  // namespace simtest

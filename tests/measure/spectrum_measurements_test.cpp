#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "measure/calibration.h"
#include "measure/channel_power.h"
#include "measure/noise_density.h"
#include "measure/trace_spectrum.h"
#include "measure_fixture.h"

namespace {

using measuretest::binnedTrace;
using measuretest::dbOfPower;
using measuretest::kBinHz;
using velmora::Trace;
namespace measure = velmora::measure;

constexpr double kFullScaleDb = 2.35;

// A window of 1024 points as the narrow spans' tables hold them (symmetric, ends at 0).
std::vector<double> window(double a0, double a1, double a2, double a3) {
    std::vector<double> w(1024);
    for (int n = 0; n < 1024; ++n) {
        const double x = 2 * std::numbers::pi * n / 1023;
        w[static_cast<size_t>(n)] =
            a0 - a1 * std::cos(x) + a2 * std::cos(2 * x) - a3 * std::cos(3 * x);
    }
    return w;
}

// The bins a carrier of `dbfs`, `offsetBins` above bin 200, makes through window `w`: the
// power of each bin of the window's transform, the carrier's bin at full scale reading
// kFullScaleDb + dbfs when centred.
Trace carrierTrace(const std::vector<double>& w, double offsetBins, double dbfs) {
    double sum = 0, squares = 0;
    for (double v : w) {
        sum += v;
        squares += v * v;
    }
    const double carrierBin = 200 + offsetBins;
    return binnedTrace(512, 1000, kBinHz, 1024 * squares / (sum * sum), kFullScaleDb, [&](int b) {
        std::complex<double> x = 0;
        for (int n = 0; n < 1024; ++n)
            x += w[static_cast<size_t>(n)] *
                 std::polar(1.0, -2 * std::numbers::pi * (b - carrierBin) * n / 1024);
        return kFullScaleDb + dbfs + dbOfPower(std::norm(x) / (sum * sum) + 1e-30);
    });
}

// Flat noise of `densityDb` a hertz from bin `first` to `last`, and nothing elsewhere.
Trace bandTrace(int first, int last, double densityDb, double enbwBins) {
    return binnedTrace(512, 1000, kBinHz, enbwBins, kFullScaleDb, [&](int b) {
        return b >= first && b <= last ? kFullScaleDb + densityDb + dbOfPower(enbwBins * kBinHz)
                                       : -250.0;
    });
}

// A carrier reads its level at any place between bins, whatever the window, and a band of
// noise its total power: the bins summed over the window's ENBW.
TEST(ChannelPower, CarriersAndNoiseBandsReadTrue) {
    struct Window {
        const char* name;
        std::vector<double> table;
    };
    const Window windows[] = {
        {"Hann", window(0.5, 0.5, 0, 0)},
        {"Blackman", window(0.42, 0.5, 0.08, 0)},
        {"Blackman-Harris", window(0.35875, 0.48829, 0.14128, 0.01168)},
    };
    for (const auto& [name, w] : windows) {
        for (double offset : {0.0, 0.25, 0.5}) {
            SCOPED_TRACE(::testing::Message() << name << ", offset " << offset);
            const Trace trace = carrierTrace(w, offset, -30);
            const double centre = 1000 + (200 + offset) * kBinHz;
            const measure::ChannelPower power =
                measure::channelPower(trace, centre - 25 * kBinHz, centre + 25 * kBinHz);
            EXPECT_NEAR(power.dbfs, -30, 0.01);
        }
    }
    // 100 bins of -90 dBFS/Hz: -90 + 10 log10(4687.5 Hz).
    const measure::ChannelPower band =
        measure::channelPower(bandTrace(100, 199, -90, 1.5), 1000, 1000 + 511 * kBinHz);
    EXPECT_NEAR(band.dbfs, -90 + 10 * std::log10(100 * kBinHz), 1e-4);
    EXPECT_EQ(band.bins, 512);
    EXPECT_DOUBLE_EQ(band.lowHz, 1000);
}

// The edges leave (100 - percent) / 2 of the power below and above, inside their bins.
TEST(OccupiedBandwidth, EdgesHoldThePercentageBetweenThem) {
    const Trace band = bandTrace(100, 299, -90, 2);
    const double lowEdge = 1000 + 99.5 * kBinHz;  // bin 100's lower edge
    const double width = 200 * kBinHz;
    struct Case {
        double percent;
        double lowHz;
    };
    for (const Case c : {Case{99, lowEdge + 0.005 * width}, Case{50, lowEdge + 0.25 * width}}) {
        const measure::OccupiedBandwidth obw =
            measure::occupiedBandwidth(band, 1000, 1000 + 511 * kBinHz, c.percent);
        EXPECT_NEAR(obw.lowHz, c.lowHz, 1e-6);
        EXPECT_NEAR(obw.highHz, lowEdge + width - (c.lowHz - lowEdge), 1e-6);
        EXPECT_NEAR(obw.hz, c.percent / 100 * width, 1e-6);
        EXPECT_NEAR(obw.channel.dbfs, -90 + 10 * std::log10(width), 1e-4);
    }
    // A carrier's 99% lie within its window's main lobe: 4 bins either side for Blackman-Harris.
    const Trace carrier = carrierTrace(window(0.35875, 0.48829, 0.14128, 0.01168), 0.3, -30);
    const measure::OccupiedBandwidth obw =
        measure::occupiedBandwidth(carrier, 1000, 1000 + 511 * kBinHz);
    EXPECT_LT(obw.hz, 8 * kBinHz);
    EXPECT_LT(obw.lowHz, 1000 + 200.3 * kBinHz);
    EXPECT_GT(obw.highHz, 1000 + 200.3 * kBinHz);
}

// Flat noise reads its density from its own bins; a wide span's points, each the highest of
// four unaveraged bins, read the mean of that highest (H_4 = 25 / 12 times the mean), which is
// taken off.
TEST(NoiseDensity, ReadsTheDensityOfItsBinsOrPoints) {
    const measure::NoiseDensity own =
        measure::noiseDensity(bandTrace(0, 511, -100, 1.5), 1000 + 300 * kBinHz);
    EXPECT_NEAR(own.dbfsPerHz, -100, 1e-4);
    EXPECT_EQ(own.bins, measure::kNoiseBins);
    EXPECT_DOUBLE_EQ(own.lowHz, 1000 + 288 * kBinHz);
    EXPECT_EQ(own.biasDb, 0);
    // At the trace's edge fewer bins.
    EXPECT_EQ(measure::noiseDensity(bandTrace(0, 511, -100, 1.5), 1000, 9).bins, 5);

    Trace points;
    points.startHz = 5e6;
    points.hertzPerPoint = 4 * kBinHz;
    points.processing.binHz = kBinHz;
    points.processing.enbwBins = 1.5;
    points.processing.rbwHz = 1.5 * kBinHz;
    points.processing.fullScaleDb = kFullScaleDb;
    points.processing.binsPerPoint = 4;
    const double readDb = kFullScaleDb - 100 + dbOfPower(1.5 * kBinHz * 25 / 12);
    points.levels.fill(static_cast<int16_t>(std::lround((readDb + 100) * 327.67)));
    const measure::NoiseDensity grouped = measure::noiseDensity(points, 5.05e6);
    EXPECT_NEAR(grouped.dbfsPerHz, -100, 0.01);
    EXPECT_NEAR(grouped.biasDb, 10 * std::log10(25.0 / 12), 0.002);
}

TEST(TraceSpectrum, LevelsInDbfsAndTheResolution) {
    Trace trace;
    trace.startHz = 7e6;
    trace.hertzPerPoint = 93.75;
    trace.filled = 300;
    trace.processing.fullScaleDb = kFullScaleDb;
    trace.processing.binsPerPoint = 2;
    trace.processing.rbwHz = 1.5 * kBinHz;
    trace.levels[10] = 32767;
    EXPECT_NEAR(measure::dbfsOfLevel(trace, 32767), -kFullScaleDb, 1e-12);
    EXPECT_NEAR(measure::dbfsAt(trace, 7e6 + 10.4 * 93.75), -kFullScaleDb, 1e-12);
    EXPECT_DOUBLE_EQ(measure::resolutionBandwidthHz(trace), 1.5 * kBinHz);
    const measure::TraceSpectrum spectrum = measure::spectrumOf(trace);
    EXPECT_EQ(spectrum.size(), 300);
    EXPECT_EQ(spectrum.binsPerBin, 2);
    EXPECT_EQ(spectrum.enbwBins, 1);  // a grouped point holds a carrier's top bin
    EXPECT_THROW(measure::dbfsAt(trace, 7e6 + 300 * 93.75), std::invalid_argument);
}

// Every error names the function and what is wrong.
TEST(Measurements, RefuseWhatTheyCannotMeasure) {
    const Trace band = bandTrace(0, 511, -100, 1.5);
    Trace loaded;  // read from a file: no resolution, no noise bandwidth
    loaded.hertzPerPoint = kBinHz;
    Trace empty = loaded;
    empty.filled = 0;
    const auto message = [](const auto& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    struct Case {
        std::function<void()> call;
        const char* says;
    };
    const Case cases[] = {
        {[&] { measure::channelPower(band, 2000, 2000); }, "channelPower: the low frequency"},
        {[&] { measure::channelPower(band, 0, 900); }, "channelPower: no bin"},
        {[&] { measure::channelPower(loaded, 0, 9000); }, "channelPower: the trace must carry"},
        {[&] { measure::occupiedBandwidth(band, 0, 1e6, 100); }, "occupiedBandwidth: the perc"},
        {[&] { measure::occupiedBandwidth(band, 1e6, 0); }, "occupiedBandwidth: the low"},
        {[&] { measure::noiseDensity(band, 0); }, "noiseDensity: the frequency"},
        {[&] { measure::noiseDensity(band, 2000, 0); }, "noiseDensity: the bins"},
        {[&] { measure::noiseDensity(loaded, 100); }, "noiseDensity: the trace must carry"},
        {[&] { measure::resolutionBandwidthHz(loaded); }, "resolutionBandwidthHz: the trace"},
        {[&] { measure::spectrumOf(empty); }, "spectrumOf: the trace must have"},
        {[&] { measure::calibrationFrom(NAN, -30, 0); }, "calibrationFrom: the levels"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(message(c.call).rfind(c.says, 0), 0u) << message(c.call);
}

// dBm = dBFS + offset + attenuation: a level calibrated at one attenuation stays true at
// another, the attenuator having taken its dB off the dBFS read.
TEST(Calibration, AddsTheAttenuatorBack) {
    const measure::Calibration calibration = measure::calibrationFrom(-32.5, -50, 10);
    EXPECT_TRUE(calibration.calibrated);
    EXPECT_DOUBLE_EQ(calibration.offsetDb, -27.5);
    EXPECT_DOUBLE_EQ(calibration.dbm(-32.5, 10), -50);
    EXPECT_DOUBLE_EQ(calibration.dbm(-52.5, 30), -50);
    EXPECT_STREQ(calibration.unit(), "dBm");
    const measure::Calibration none;
    EXPECT_DOUBLE_EQ(none.dbm(-32.5, 10), -32.5);
    EXPECT_STREQ(none.densityUnit(), "dBFS/Hz");
    const measure::LevelScale scale{calibration, 30};
    EXPECT_DOUBLE_EQ(scale.level(-52.5), -50);
    EXPECT_DOUBLE_EQ(scale.dbfs(-50), -52.5);
    EXPECT_DOUBLE_EQ(measure::LevelScale{}.dbfs(-50), -50);
}

}  // namespace

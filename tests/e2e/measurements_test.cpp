#include <cmath>
#include <vector>

#include "core/spans.h"
#include "measure/calibration.h"
#include "measure/channel_power.h"
#include "measure/noise_density.h"
#include "measure/peak_table.h"
#include "sim/fm_spectrum.h"
#include "sim_window.h"

namespace e2e {
namespace {

constexpr double kMeasureLo = 7000000;

struct NarrowSpan {
    const char* option;
    int passesPerTrace;  // with the image removed; a 24 KHz trace without it takes one pass
};
constexpr NarrowSpan kNarrowSpans[] = {{"Option6", 2}, {"Option7", 3}, {"Option8", 5}};
constexpr const char* kWindows[] = {"menuHahn", "menuBlackman", "menuBlackHarris"};

class Measurements : public SimWindow {
  protected:
    // A few traces of `span`, the last captured wholly at the LOs it asks for.
    void showTraces(const NarrowSpan& span, bool removeImage, int traces) {
        panel->setCheckValue("Check5", removeImage ? 1 : 0);
        panel->click(span.option);
        const bool oneShot = !removeImage && span.passesPerTrace == 2;
        passes(traces * (oneShot ? 1 : span.passesPerTrace));
    }
    // Two traces of `span` in quadrature, the second captured wholly at the LOs it asks for.
    void showQuadratureTraces(const NarrowSpan& span) {
        panel->setCheckValue("chkQuadrature", 1);
        panel->click(span.option);
        const int first = velmora::spanOfOption(span.option)->firstState;
        for (int trace = 0; trace < 2; ++trace) {
            do {
                passes(1);
            } while (st().CalState != first);
        }
        panel->setCheckValue("chkQuadrature", 0);
    }
    const velmora::Trace& shown() { return st().Shown; }
};

struct CarrierCase {
    const NarrowSpan& span;
    double offsetHz;
};

class CarrierPower : public Measurements, public ::testing::WithParamInterface<CarrierCase> {};

// A carrier of -30 dBFS, alone in its scene, reads -30 dB of channel power in every narrow span
// and window, in phase with and without image removal and in quadrature: its bins summed over
// the window's noise bandwidth. The carriers sit in each span's first, second and last segment, off
// the bin grid, in a channel of +-1500 Hz around them.
TEST_P(CarrierPower, ReadsItsLevel) {
    const CarrierCase& c = GetParam();
    sim::Scene scene;
    scene.signals.push_back({kMeasureLo + c.offsetHz, -30, 0, 0});
    start(scene);
    setLo(kMeasureLo);
    for (const char* window : kWindows) {
        panel->click(window);
        for (bool removeImage : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << c.span.option << ", " << window << ", " << c.offsetHz
                         << " Hz, image removed " << removeImage);
            showTraces(c.span, removeImage, 2);
            const double hz = kMeasureLo + c.offsetHz;
            EXPECT_NEAR(velmora::measure::channelPower(shown(), hz - 1500, hz + 1500).dbfs, -30,
                        0.2);
        }
        SCOPED_TRACE(::testing::Message()
                     << c.span.option << ", " << window << ", " << c.offsetHz << " Hz, quadrature");
        showQuadratureTraces(c.span);
        const double hz = kMeasureLo + c.offsetHz;
        EXPECT_NEAR(velmora::measure::channelPower(shown(), hz - 1500, hz + 1500).dbfs, -30, 0.2);
    }
}

INSTANTIATE_TEST_SUITE_P(NarrowSpans, CarrierPower,
                         ::testing::Values(CarrierCase{kNarrowSpans[0], 9876.5},
                                           CarrierCase{kNarrowSpans[1], 15432.1},
                                           CarrierCase{kNarrowSpans[1], 33210.2},
                                           CarrierCase{kNarrowSpans[2], 20100},
                                           CarrierCase{kNarrowSpans[2], 88800}));

// White noise of -50 dBFS over the sound card's band, 24 kHz above the LO, is a density of
// -50 - 10 log10(24000) dBFS/Hz: the noise marker reads it within 0.5 dB whatever the averaging
// in dB and the image removal (the smaller of two captures) have made of its mean. One reading
// of 300 bins scatters by about 0.35 dB (neighbouring bins share the window's spread): the mean
// of eight traces' readings shows the bias.
TEST_F(Measurements, NoiseMarkerReadsTheDensityWithAndWithoutAveraging) {
    sim::Scene scene;
    scene.noiseDbfs = -50;
    start(scene);
    setLo(kMeasureLo);
    const double density = -50 - 10 * std::log10(24000.0);
    struct Averaging {
        const char* option;
        int traces;  // for the average's memory to forget the traces before
    };
    const Averaging averagings[] = {
        {"Option9", 1}, {"Option2", 8}, {"Option10", 15}, {"Option11", 30}};
    for (const NarrowSpan& span : kNarrowSpans) {
        for (const Averaging& averaging : averagings) {
            for (bool removeImage : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << span.option << ", averaging " << averaging.option
                             << ", image removed " << removeImage);
                panel->select(averaging.option);
                showTraces(span, removeImage, averaging.traces);
                // 300 bins from 4 to 18 kHz above the LO, clear of its DC offset.
                constexpr int kReadings = 8;
                double sum = 0;
                for (int k = 0; k < kReadings; ++k) {
                    showTraces(span, removeImage, 1);
                    const double read =
                        velmora::measure::noiseDensity(shown(), kMeasureLo + 11000, 300).dbfsPerHz;
                    sum += std::pow(10.0, read / 10);
                }
                EXPECT_NEAR(10 * std::log10(sum / kReadings), density, 0.5);
            }
        }
    }
}

// A band of white noise 6 kHz wide at -90 dBFS/Hz (-52.2 dBFS in all) reads its power within
// 0.5 dB and its 99% bandwidth (5940 Hz) within two bins; an FM carrier of -30 dBFS, beta 5 at
// a 500 Hz rate, reads its level, and its 99% lie within the lines that hold them (6 kHz). Each
// is the mean over 32 traces, which the band's noise makes scatter.
TEST_F(Measurements, NoiseBandAndFmCarrierReadTheirPowerAndBandwidth) {
    constexpr double kBandCentre = 6000;
    constexpr double kBandWidth = 6000;
    constexpr double kFmCentre = 17000.3;
    sim::Scene scene;
    scene.noiseDbfs = -100;
    scene.bands = {{kMeasureLo + kBandCentre, kBandWidth, -90}};
    scene.signals = {{kMeasureLo + kFmCentre, -30, 0, 0, 0, 2500, 500}};
    start(scene);
    setLo(kMeasureLo);
    const double fmObw = sim::fmOccupiedBandwidthHz(2500, 500, 0.99);
    for (const NarrowSpan& span : kNarrowSpans) {
        SCOPED_TRACE(span.option);
        showTraces(span, false, 2);
        constexpr int kReadings = 32;
        double band = 0, bandObw = 0, bandLow = 0, fm = 0, fmWidth = 0;
        for (int k = 0; k < kReadings; ++k) {
            showTraces(span, false, 1);
            const auto noise = velmora::measure::occupiedBandwidth(
                shown(), kMeasureLo + kBandCentre - 4000, kMeasureLo + kBandCentre + 4000);
            band += std::pow(10.0, noise.channel.dbfs / 10) / kReadings;
            bandObw += noise.hz / kReadings;
            bandLow += noise.lowHz / kReadings;
            const auto carrier = velmora::measure::occupiedBandwidth(
                shown(), kMeasureLo + kFmCentre - 4500, kMeasureLo + kFmCentre + 4500);
            fm += std::pow(10.0, carrier.channel.dbfs / 10) / kReadings;
            fmWidth += carrier.hz / kReadings;
        }
        EXPECT_NEAR(10 * std::log10(band), -90 + 10 * std::log10(kBandWidth), 0.5);
        EXPECT_NEAR(bandObw, 0.99 * kBandWidth, 2 * kBinHz);
        EXPECT_NEAR(bandLow, kMeasureLo + kBandCentre - 0.495 * kBandWidth, 2 * kBinHz);
        EXPECT_NEAR(10 * std::log10(fm), -30, 0.2);
        EXPECT_GT(fmWidth, fmObw - 2 * 500);
        EXPECT_LT(fmWidth, fmObw + 4 * kBinHz);
    }
}

// Calibrated with the attenuator at 0 dB, a carrier's level in dBm stays within 0.3 dB at 10
// and 30 dB: the attenuator takes its dB off the dBFS read and the readout adds them back.
TEST_F(Measurements, CalibratedLevelStaysTrueThroughTheAttenuator) {
    constexpr double kOffset = 9876.5;
    sim::Scene scene;
    scene.signals = {{kMeasureLo + kOffset, -20, 0, 0}};
    start(scene);
    setLo(kMeasureLo);
    const NarrowSpan& span = kNarrowSpans[0];
    const auto readDbfs = [&](const char* attenuation) {
        panel->setText("Text12", attenuation);
        panel->click("Command22");
        showTraces(span, false, 2);
        const double hz = kMeasureLo + kOffset;
        return velmora::measure::channelPower(shown(), hz - 1500, hz + 1500).dbfs;
    };
    constexpr double kTrueDbm = -47;
    const velmora::measure::Calibration calibration =
        velmora::measure::calibrationFrom(readDbfs("0"), kTrueDbm, 0);
    for (int attenuation : {0, 10, 30}) {
        SCOPED_TRACE(attenuation);
        const double dbfs = readDbfs(std::to_string(attenuation).c_str());
        const velmora::measure::LevelScale scale{calibration, static_cast<double>(attenuation)};
        EXPECT_NEAR(scale.level(dbfs), kTrueDbm, 0.3);
    }
}

// The peak table of a scene lists its carriers strongest first, each at its frequency and
// level. In the 24 KHz span the bins lie at the LO plus whole bins; a 96 KHz trace places
// segment n's bins n bins (the captures' step short of 24 kHz) above where they are heard.
TEST_F(Measurements, PeakTableListsTheCarriersInOrder) {
    struct Carrier {
        double offsetHz;
        double dbfs;
    };
    const std::vector<Carrier> carriers = {
        {2500.3, -42}, {9876.5, -20}, {14020.7, -55}, {20100, -33}};
    sim::Scene scene;
    for (const Carrier& c : carriers)
        scene.signals.push_back({kMeasureLo + c.offsetHz, c.dbfs, 0, 0});
    start(scene);
    setLo(kMeasureLo);
    panel->click("menuHahn");
    showTraces(kNarrowSpans[0], false, 2);
    const std::vector<velmora::measure::Peak> table =
        velmora::measure::peakTable(shown(), {6, -80, 500});
    const int order[] = {1, 3, 0, 2};
    ASSERT_EQ(table.size(), 4u);
    for (size_t i = 0; i < table.size(); ++i) {
        const Carrier& c = carriers[static_cast<size_t>(order[i])];
        SCOPED_TRACE(c.offsetHz);
        EXPECT_NEAR(table[i].hz, kMeasureLo + c.offsetHz, 0.1 * kBinHz);
        // Hann's scalloping, up to 1.42 dB half a bin off, is what the parabola leaves of it.
        EXPECT_NEAR(table[i].dbfs, c.dbfs, 0.5);
    }
}

}  // namespace
}  // namespace e2e

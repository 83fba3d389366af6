#include "sim/baseband.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "sim/fm_spectrum.h"
#include "tone.h"

namespace simtest {
namespace {

constexpr double kClock = 125e6;
constexpr double kLo = 7000000;
// One cycle per buffer: 48000 / 1024 = 46.875 Hz. A tone at a whole multiple of it fits the buffer
// exactly, so other such tones add nothing when one of them is measured.
constexpr double kBin = 46.875;
// Minus infinity dB is an amplitude of exactly 0, which lets tests demand samples equal to 0 and
// not merely small ones.
constexpr double kSilent = -std::numeric_limits<double>::infinity();

sim::Scene quietScene(std::vector<sim::Signal> signals) {
    sim::Scene scene;
    scene.noiseDbfs = kSilent;
    scene.dcOffsetDbfs = kSilent;
    scene.signals = std::move(signals);
    return scene;
}

// The fields are filled by position: output frequency, clock, phase offset, power-down,
// attenuation. Tests that need an offset or power-down write out the whole list.
sim::LoSetting loAt(double hz, int attenuationDb = 0) {
    return {hz, kClock, 0, false, attenuationDb};
}

std::vector<int16_t> record(sim::Baseband& baseband, const sim::LoSetting& lo) {
    std::vector<int16_t> buffer(2048);
    baseband.generate(lo, buffer);
    return buffer;
}

// A gain of 0 selects the silence check and leaves basebandHz unread; any other gain scales the
// expected amplitude.
struct InBandCase {
    const char* what;
    double outputHz;
    double signalHz;
    double basebandHz;  // 0 = the signal must not be heard
    double gain;        // relative to the scene level
};

TEST(Baseband, HearsSignalsWithin24KHzOfEitherDdsTone) {
    // The DDS also puts out clock minus LO, here 118 MHz. A signal above that image lands below
    // zero in the baseband, so +42 bins is expected at -42.
    const double imageLo = kClock - kLo;
    const double nyquistLo = kClock - 22954;  // a negative word: the strong tone is at 22954 Hz
    // The band edge case is 511 * 46.875 = 23953.125 Hz, just inside 24 kHz. With nyquistLo, a
    // signal at 24922.75 Hz lies 1968.75 Hz above the strong tone and is expected at -1968.75 Hz.
    const InBandCase cases[] = {
        {"above the LO", kLo, kLo + 214 * kBin, 214 * kBin, 1},
        {"below the LO", kLo, kLo - 106 * kBin, -106 * kBin, 1},
        {"at the band edge", kLo, kLo + 511 * kBin, 511 * kBin, 1},
        {"24 kHz away", kLo, kLo + 24000, 0, 0},
        {"far away", kLo, kLo + 100000, 0, 0},
        {"near the image, inverted", kLo, imageLo + 42 * kBin, -42 * kBin,
         sinc(imageLo / kClock) / sinc(kLo / kClock)},
        {"beyond half the clock", nyquistLo, 22954 + 42 * kBin, -42 * kBin, 1},
        {"its weak tone", nyquistLo, nyquistLo + 10 * kBin, 10 * kBin,
         sinc(nyquistLo / kClock) / sinc(22954 / kClock)},
    };
    for (const InBandCase& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Baseband baseband(quietScene({{c.signalHz, -20, 0, 0}}));
        const std::vector<int16_t> buffer = record(baseband, loAt(c.outputHz));
        if (c.gain == 0) {
            EXPECT_TRUE(
                std::all_of(buffer.begin(), buffer.end(), [](int16_t v) { return v == 0; }));
            continue;
        }
        // All of the buffer is the one tone: its samples follow the phasor from phase 0.
        const double amplitude = amplitudeOf(-20) * c.gain;
        for (size_t n = 0; n < 1024; ++n) {
            const double phase = 2 * M_PI * c.basebandHz * static_cast<double>(n) / kRate;
            ASSERT_NEAR(buffer[2 * n], amplitude * std::cos(phase), 0.51) << n;
            ASSERT_NEAR(buffer[2 * n + 1], amplitude * std::sin(phase), 0.51) << n;
        }
    }
}

TEST(Baseband, SignalsAddUpAtTheirLevels) {
    // The three amplitudes add up to at most 0.316 + 0.032 + 0.003 = 0.351 of full scale, so
    // clipping cannot disturb the levels.
    sim::Baseband baseband(quietScene({{kLo + 20 * kBin, -10, 0, 0},
                                       {kLo - 300 * kBin, -30, 0, 0},
                                       {kLo + 480 * kBin, -50, 0, 0}}));
    const std::vector<int16_t> buffer = record(baseband, loAt(kLo));
    EXPECT_NEAR(std::abs(toneAt(buffer, 20 * kBin)), amplitudeOf(-10), 0.5);
    EXPECT_NEAR(std::abs(toneAt(buffer, -300 * kBin)), amplitudeOf(-30), 0.5);
    EXPECT_NEAR(std::abs(toneAt(buffer, 480 * kBin)), amplitudeOf(-50), 0.5);
}

TEST(Baseband, PhaseRunsOnFromBufferToBufferAcrossALoChange) {
    // Off the bin grid, so that a restarted phase would show.
    const double signalHz = kLo + 1234.5;
    const double newLo = kLo - 3000.25;
    sim::Baseband baseband(quietScene({{signalHz, -6, 0, 0}}));
    const double amplitude = amplitudeOf(-6);
    const std::vector<int16_t> first = record(baseband, loAt(kLo));
    const std::vector<int16_t> second = record(baseband, loAt(kLo));
    const std::vector<int16_t> third = record(baseband, loAt(newLo));
    for (size_t n = 0; n < 1024; ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double buffer = 1024 / kRate;
        ASSERT_NEAR(first[2 * n], amplitude * std::cos(2 * M_PI * 1234.5 * t), 0.51);
        ASSERT_NEAR(second[2 * n], amplitude * std::cos(2 * M_PI * 1234.5 * (t + buffer)), 0.51);
        // Phase in cycles: two buffers at 1234.5 Hz give about 52.67, then the new LO makes the
        // difference 1234.5 + 3000.25 = 4234.75 Hz. The LO change alters the rate but must not
        // cause a jump.
        const double phase = 1234.5 * 2 * buffer + (signalHz - newLo) * t;
        ASSERT_NEAR(third[2 * n], amplitude * std::cos(2 * M_PI * phase), 0.51);
        ASSERT_NEAR(third[2 * n + 1], amplitude * std::sin(2 * M_PI * phase), 0.51);
    }
}

TEST(Baseband, DdsPhaseOffsetTurnsTheTone) {
    sim::Baseband baseband(quietScene({{kLo + 64 * kBin, -6, 0, 0}}));
    // The offset is in turns and is subtracted from the signal's phase: 0.25 gives -pi/2.
    const std::vector<int16_t> buffer = record(baseband, {kLo, kClock, 0.25, false, 0});
    EXPECT_NEAR(std::arg(toneAt(buffer, 64 * kBin)), -M_PI / 2, 1e-4);
}

TEST(Baseband, PoweredDownDdsHearsNothing) {
    sim::Baseband baseband(quietScene({{kLo + 64 * kBin, -6, 0, 0}}));
    const std::vector<int16_t> buffer = record(baseband, {kLo, kClock, 0, true, 0});
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](int16_t v) { return v == 0; }));
}

TEST(Baseband, AttenuatorLowersSignalsButNotNoiseOrDcOffset) {
    sim::Scene scene = quietScene({{kLo + 100 * kBin, -3, 0, 0}});
    scene.dcOffsetDbfs = -60;
    for (int attenuation : {0, 1, 20, 45, 127}) {
        SCOPED_TRACE(attenuation);
        sim::Baseband baseband(scene);
        const std::vector<int16_t> buffer = record(baseband, loAt(kLo, attenuation));
        // At 127 dB the tone is at -130 dBFS, about 0.01 of a step, so it rounds away and the
        // expected value is practically 0. The DC offset must stay near 32.8 throughout.
        EXPECT_NEAR(std::abs(toneAt(buffer, 100 * kBin)), amplitudeOf(-3 - attenuation), 0.5);
        EXPECT_NEAR(toneAt(buffer, 0).real(), amplitudeOf(-60), 0.5);
    }
}

TEST(Baseband, NoiseFloorHasItsLevelAndRepeatsWithTheSeed) {
    sim::Scene scene = quietScene({});
    scene.noiseDbfs = -50;
    sim::Baseband baseband(scene, 7);
    sim::Baseband twin(scene, 7);
    sim::Baseband other(scene, 8);
    double sum = 0;
    double squares = 0;
    int count = 0;
    for (int k = 0; k < 16; ++k) {
        const std::vector<int16_t> buffer = record(baseband, loAt(kLo));
        // Twin and other are recorded once per pass, which keeps all three at the same buffer; an
        // extra call on one would shift its noise.
        EXPECT_EQ(buffer, record(twin, loAt(kLo)));
        EXPECT_NE(buffer, record(other, loAt(kLo)));
        for (int16_t v : buffer) {
            sum += v;
            squares += static_cast<double>(v) * v;
            ++count;
        }
    }
    // The level is relative to the RMS of a full-scale sine, not to its peak. Over 32768 samples
    // at -50 dB the RMS is about 73, so the mean strays by about 0.4 and the limit of 1 leaves
    // room.
    const double sineRms = 32767 / std::sqrt(2.0);
    EXPECT_NEAR(20 * std::log10(std::sqrt(squares / count) / sineRms), -50, 0.2);
    EXPECT_NEAR(sum / count, 0, 1);
}

TEST(Baseband, DcOffsetSitsAtTheLo) {
    sim::Scene scene = quietScene({});
    scene.dcOffsetDbfs = -60;
    sim::Baseband baseband(scene);
    const std::vector<int16_t> buffer = record(baseband, loAt(kLo));
    const int16_t dc = static_cast<int16_t>(std::lround(amplitudeOf(-60)));
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [&](int16_t v) { return v == dc; }));
}

TEST(Baseband, ClipsAtFullScale) {
    sim::Baseband baseband(quietScene({{kLo + 64 * kBin, 6, 0, 0}}));
    const std::vector<int16_t> buffer = record(baseband, loAt(kLo));
    const double amplitude = amplitudeOf(6);
    for (size_t n = 0; n < 1024; ++n) {
        const double exact = amplitude * std::cos(2 * M_PI * 64 * static_cast<double>(n) / 1024);
        // At 6 dB the peak is about 65380, twice what fits. The limits differ by one because
        // int16_t reaches -32768 but only 32767; a wrap-around would flip the sign.
        ASSERT_NEAR(buffer[2 * n], std::clamp(exact, -32768.0, 32767.0), 0.51) << n;
    }
    EXPECT_EQ(*std::max_element(buffer.begin(), buffer.end()), 32767);
    EXPECT_EQ(*std::min_element(buffer.begin(), buffer.end()), -32768);
}

TEST(Baseband, KeyedSignalIsOnForTheFirstHalfOfEachPeriod) {
    // 20 ms on, 20 ms off: 960 frames each.
    sim::Baseband baseband(quietScene({{kLo + 64 * kBin, -6, 0, 0.04}}));
    std::vector<int16_t> buffers;
    for (int k = 0; k < 3; ++k) {
        const std::vector<int16_t> buffer = record(baseband, loAt(kLo));
        buffers.insert(buffers.end(), buffer.begin(), buffer.end());
    }
    for (size_t n = 0; n < 3 * 1024; ++n) {
        // The edges themselves fall either way with rounding.
        if (n % 960 == 0)
            continue;
        const bool on = n % 1920 < 960;
        const double amplitude = std::hypot(buffers[2 * n], buffers[2 * n + 1]);
        if (on)
            ASSERT_NEAR(amplitude, amplitudeOf(-6), 1) << n;
        else
            ASSERT_EQ(amplitude, 0) << n;
    }
}

TEST(Baseband, DriftingSignalMovesWithRecordedTime) {
    // 1000 Hz per second: after 47 buffers (1.0027 s) the carrier has moved 1002.7 Hz.
    sim::Baseband baseband(quietScene({{kLo + 64 * kBin, -6, 1000, 0}}));
    for (int k = 0; k < 47; ++k)
        record(baseband, loAt(kLo));
    // Time is counted in recorded frames, not read from a clock, so the drift is repeatable: the
    // carrier goes from 3000 Hz to about 4002.7 Hz.
    EXPECT_NEAR(baseband.seconds(), 47 * 1024 / kRate, 1e-12);
    const std::vector<int16_t> buffer = record(baseband, loAt(kLo));
    const double moved = 1000 * 47 * 1024 / kRate;
    EXPECT_NEAR(std::abs(toneAt(buffer, 64 * kBin + moved)), amplitudeOf(-6), 0.5);
}

struct FmCase {
    const char* what;
    double outputHz;
    double carrierHz;
    double shownHz;  // the carrier in the baseband
    double sense;    // 1, or -1 where the spectrum is inverted
    double deviationHz;
    double rateHz;
};

// A modulating rate of 10 bins repeats within a buffer, so each line is exactly one bin's.
TEST(Baseband, FrequencyModulatedCarrierHasItsBesselLines) {
    const double imageLo = kClock - kLo;
    const double gainOfImage = sinc(imageLo / kClock) / sinc(kLo / kClock);
    const double rate = 10 * kBin;
    const FmCase cases[] = {
        {"index 0.5", kLo, kLo + 100 * kBin, 100 * kBin, 1, 0.5 * rate, rate},
        {"index 1.5, below the LO", kLo, kLo - 150 * kBin, -150 * kBin, 1, 1.5 * rate, rate},
        {"carrier gone at the first zero of J0", kLo, kLo + 200 * kBin, 200 * kBin, 1,
         2.404825557695773 * rate, rate},
        {"index 5", kLo, kLo + 200 * kBin, 200 * kBin, 1, 5 * rate, rate},
        {"near the image, inverted", kLo, imageLo + 42 * kBin, -42 * kBin, -1, 1.5 * rate, rate},
    };
    for (const FmCase& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Signal signal{c.carrierHz, -10};
        signal.fmDeviationHz = c.deviationHz;
        signal.fmRateHz = c.rateHz;
        sim::Baseband baseband(quietScene({signal}));
        record(baseband, loAt(kLo));
        // A later buffer: the modulation runs on recorded time.
        const std::vector<int16_t> buffer = record(baseband, loAt(c.outputHz));
        const double gain = c.sense > 0 ? 1 : gainOfImage;
        for (int n = -10; n <= 10; ++n) {
            const double expected =
                amplitudeOf(-10) * gain * std::sqrt(sim::fmLinePower(c.deviationHz / c.rateHz, n));
            EXPECT_NEAR(std::abs(toneAt(buffer, c.shownHz + c.sense * n * c.rateHz)), expected, 1)
                << n;
        }
    }
}

TEST(Baseband, FmOccupiedBandwidthCountsWholeLines) {
    // At index 1 two lines each side hold 0.9992 (one 0.9728); at index 5 six hold 0.9936
    // (five 0.9592).
    EXPECT_EQ(sim::fmOccupiedBandwidthHz(1000, 1000, 0.99), 4000);
    EXPECT_EQ(sim::fmOccupiedBandwidthHz(2500, 500, 0.99), 6000);
}

// Scenes built in code are not checked against the scene file's ranges: a keying period whose
// frame count does not fit a size_t once hung the generator, and a level beyond a double's
// range gave samples that were not a number.
TEST(Baseband, ValuesBeyondTheSceneRangesStillRecord) {
    // 7.7e14 s * 48000 is about 3.7e19 frames, above the 1.8e19 a 64-bit size_t holds. The first
    // half period outlasts the buffer, so the tone must be on throughout.
    sim::Baseband keyed(quietScene({{kLo + 64 * kBin, -6, 0, 7.7e14}}));
    const auto on = record(keyed, loAt(kLo));
    EXPECT_NEAR(std::abs(toneAt(on, 64 * kBin)), amplitudeOf(-6), 0.5);

    // 7000 dB is a factor of 1e350, infinite as a double. Infinity times a sine of 0 is not a
    // number, so a sample of 0 is accepted there; the others must be clipped.
    sim::Baseband loud(quietScene({{kLo + 64 * kBin, 7000, 0, 0}}));
    for (const int16_t sample : record(loud, loAt(kLo)))
        EXPECT_TRUE(sample == 0 || std::abs(sample) >= 32767) << sample;
}

}  // namespace
}  // namespace simtest

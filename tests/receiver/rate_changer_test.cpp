#include "receiver/rate_changer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace receivertest {
namespace {

using Samples = std::vector<std::complex<float>>;

// `count` samples of a complex tone at `hz` for a device at `rate`.
Samples tone(double hz, double rate, size_t count, float amplitude = 1) {
    Samples samples(count);
    for (size_t n = 0; n < count; ++n)
        samples[n] =
            std::polar(amplitude, static_cast<float>(2 * M_PI * std::fmod(hz * n / rate, 1.0)));
    return samples;
}

// The rms of the output that a tone at `hz` leaves once the filters are full, in dB.
double responseDb(receiver::RateChanger& changer, double hz, float amplitude = 1) {
    constexpr size_t kOutputs = 2048;
    changer.reset();
    const double rate = changer.inputRate();
    const size_t count =
        changer.warmUpInput() + static_cast<size_t>(std::ceil(kOutputs * rate / 48000)) + 64;
    Samples out;
    const Samples in = tone(hz, rate, count, amplitude);
    changer.process(std::span(in).first(changer.warmUpInput()), out);
    out.clear();
    changer.process(std::span(in).subspan(changer.warmUpInput()), out);
    double power = 0;
    for (const std::complex<float>& s : out)
        power += std::norm(s);
    return 10 * std::log10(power / static_cast<double>(out.size()));
}

// Device rates as SDRs offer them: whole multiples of 48 kHz (the usual choice), and rates
// such as an Airspy's 2.5 and 3 MHz that need the arbitrary resampler; and recordings' rates
// below 96 kHz, where the resampler alone keeps nearly every sample.
class RateChangerResponse : public ::testing::TestWithParam<double> {};

TEST_P(RateChangerResponse, FlatToTwentyOneKilohertzAndSeventyDbDownBeyondTwentyFour) {
    receiver::RateChanger changer(GetParam());
    for (double hz : {0.0, 1000.0, 7031.25, -12345.0, 20000.0, -20900.0})
        EXPECT_NEAR(responseDb(changer, hz), 0, 0.1) << hz << " Hz";

    // Everything from 24 kHz to the device's Nyquist frequency, on both sides: what would
    // fold onto the sound card's band.
    const double nyquist = GetParam() / 2;
    std::vector<double> stops = {24000, 24100, 25000, 30000, 47000, 72000, 95000, nyquist - 100};
    for (int k = 1; k < 40; ++k)
        stops.push_back(24000 + (nyquist - 24000) * k / 40.0 + 17);
    for (double hz : stops) {
        if (hz >= nyquist || hz < 24000)
            continue;
        EXPECT_LT(responseDb(changer, hz), -70) << hz << " Hz";
        EXPECT_LT(responseDb(changer, -hz), -70) << -hz << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(DeviceRates, RateChangerResponse,
                         ::testing::Values(48000.5, 50000.0, 88200.0, 96000.0, 240000.0, 250000.0,
                                           960000.0, 2400000.0, 2500000.0, 3000000.0));

// Every rate from just above 48 kHz up: through the resampler alone (below 96 kHz it keeps
// more than every second sample), after a decimator, or decimators only; a tone at half of
// full scale reads 6 dB down.
TEST(RateChanger, AToneReadsAtItsLevelAtEveryRate) {
    for (double rate : {48000.5, 48001.0, 50000.0, 62500.0, 64000.0, 88200.0, 95500.0, 96000.5,
                        100000.0, 191999.0, 192000.5, 1000001.0, 2048000.0, 10000000.0}) {
        receiver::RateChanger changer(rate);
        for (double hz : {7031.25, -19000.0})
            EXPECT_NEAR(responseDb(changer, hz, 0.5f), 20 * std::log10(0.5), 0.1)
                << rate << " Hz, a tone at " << hz << " Hz";
    }
}

TEST(RateChanger, MakesFortyEightThousandSamplesASecondWhateverTheChunks) {
    for (double rate : {48000.5, 50000.0, 240000.0, 2500000.0}) {
        receiver::RateChanger changer(rate);
        const Samples in = tone(1000, rate, static_cast<size_t>(rate));  // one second
        Samples out;
        // Uneven pieces, as a device's reads return them.
        size_t at = 0;
        for (size_t piece = 1; at < in.size(); piece = piece * 7 % 4093 + 1) {
            const size_t take = std::min(piece, in.size() - at);
            changer.process(std::span(in).subspan(at, take), out);
            at += take;
        }
        EXPECT_NEAR(static_cast<double>(out.size()), 48000, 2) << rate;
    }
}

TEST(RateChanger, AfterAResetAndItsWarmUpNothingOfTheEarlierInputRemains) {
    for (double rate : {240000.0, 2400000.0, 2500000.0}) {
        receiver::RateChanger changer(rate);
        Samples out;
        const Samples loud = tone(3000, rate, changer.warmUpInput() * 2);
        const Samples silence(changer.warmUpInput() + 4096);

        changer.process(loud, out);
        changer.reset();
        out.clear();
        changer.process(silence, out);
        for (const std::complex<float>& s : out)
            ASSERT_EQ(s, std::complex<float>()) << rate << ": a reset keeps old samples";

        // Without a reset the filters hold the tone for at most the warm-up.
        changer.process(loud, out);
        changer.process(std::span(silence).first(changer.warmUpInput()), out);
        out.clear();
        changer.process(std::span(silence).subspan(changer.warmUpInput()), out);
        ASSERT_FALSE(out.empty());
        for (const std::complex<float>& s : out)
            ASSERT_EQ(s, std::complex<float>()) << rate << ": the warm-up is too short";
    }
}

// A copy made before the original runs plays the same input to the same output: its filters
// are the original's, and its state its own.
TEST(RateChanger, ACopyChangesTheRateAsTheOriginalAndApartFromIt) {
    for (double rate : {50000.0, 240000.0, 250000.0}) {
        receiver::RateChanger original(rate);
        receiver::RateChanger copy(original);
        const Samples in = tone(3000, rate, 20000);
        Samples fromOriginal;
        Samples fromCopy;
        original.process(std::span(in).first(777), fromOriginal);
        original.process(std::span(in).subspan(777), fromOriginal);
        copy.process(in, fromCopy);
        EXPECT_EQ(fromCopy, fromOriginal) << rate;
        EXPECT_GT(fromCopy.size(), 3000u) << rate;
    }
}

TEST(RateChanger, RefusesRatesItIsNotBuiltFor) {
    for (double rate : {0.0, 47999.0, -1.0, std::nan(""), 2e8}) {
        try {
            receiver::RateChanger changer(rate);
            ADD_FAILURE() << rate << " was taken";
        } catch (const receiver::RateError& e) {
            EXPECT_NE(std::string(e.what()).find("RateChanger::RateChanger: the input rate"),
                      std::string::npos)
                << e.what();
        }
    }
    receiver::RateChanger same(48000);
    Samples out;
    same.process(tone(1000, 48000, 100), out);
    EXPECT_EQ(out.size(), 100u) << "48 kHz passes through";
}

}  // namespace
}  // namespace receivertest

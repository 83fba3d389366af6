/*
 * Checks how a tuning is read back from the words a program loads into the DDS, and how complex
 * samples become 16-bit sound. The tuning tests write port sequences to a simulated board and ask
 * tuningOf for the frequency and whether the spectrum is mirrored. The PCM test calls toPcm
 * directly and needs no board.
 */
#include "receiver/tuning.h"

#include <gtest/gtest.h>

#include <cmath>

#include "receiver/iq_pcm.h"
#include "sim/port_sequences.h"

namespace receivertest {
namespace {

struct TuningCase {
    const char* what;
    uint8_t control;
    double wordHz;  // the DDS frequency the window loaded, possibly negative
    double crystalHz;
    bool folded;
    double tunedHz;
    bool inverted;
};

// The window's Set Freq for a few LOs: the word is its DDS frequency over clock / 2^32.
constexpr TuningCase kCases[] = {
    {"7 MHz on the default clock", 0, 7000000, 125e6, false, 7000000, false},
    {"100 MHz folded: the DDS at 25 MHz, its image", 0, 25000000, 125e6, true, 100000000, true},
    {"the SR 48000 offset of a folded LO", 0, 25000000 - 23954, 125e6, true, 100023954, true},
    {"433.92 MHz below half a 1 GHz clock", 0, 433920000, 1e9, false, 433920000, false},
    {"x6 multiplier: clock 6 x 30 MHz", 1, 80000000, 30e6, false, 80000000, false},
    {"a negative word near 0 Hz is mirrored", 0, -22007, 125e6, false, 22007, true},
    {"a folded LO near the clock goes beyond it", 0, -22954, 125e6, true, 125022954, true},
    {"an LO at the clock folds to the word 0", 0, 0, 125e6, true, 125000000, true},
};

TEST(Tuning, TheLoTheWindowMeantWithinTheWordsResolution) {
    for (const TuningCase& c : kCases) {
        receiver::Board board(c.crystalHz);
        // Control bit 0 multiplies the crystal by 6: 30 MHz becomes 180 MHz, so the word for 80
        // MHz stays below half the clock.
        const double clock = c.control & 1 ? c.crystalHz * 6 : c.crystalHz;
        // The signed step makes a negative frequency wrap modulo 2^32: -22007 Hz at 125 MHz is
        // -756155, loaded as 4294211141. Converting a negative double straight to uint32_t is
        // undefined.
        const auto word = static_cast<uint32_t>(
            static_cast<int64_t>(std::llround(c.wordHz / clock * 4294967296.0)));
        simtest::loadDds([&](int port, uint8_t value) { board.writePort(port, value); }, c.control,
                         word);
        const auto tuning = receiver::tuningOf(board, {c.crystalHz, c.folded});
        ASSERT_TRUE(tuning) << c.what;
        EXPECT_NEAR(tuning->hz, c.tunedHz, clock / 4294967296.0) << c.what;
        EXPECT_EQ(tuning->inverted, c.inverted) << c.what;
    }
}

TEST(Tuning, AStoppedOrPoweredDownDdsTunesNothing) {
    receiver::Board board(125e6);
    const auto write = [&](int port, uint8_t value) { board.writePort(port, value); };
    EXPECT_FALSE(receiver::tuningOf(board, {}));
    // The word is not zero here, so the empty result comes from the control byte alone.
    simtest::loadDds(write, 0x04, 0x12345678);
    EXPECT_FALSE(receiver::tuningOf(board, {})) << "powered down";
    simtest::loadDds(write, 0, 0);
    EXPECT_FALSE(receiver::tuningOf(board, {})) << "ClrFreq";
}

TEST(IqPcm, FullScaleIsTheSoundCardsFullScaleAndBeyondClips) {
    const std::complex<float> in[] = {{1, 0}, {0, -1}, {0.5f, 0.25f}, {3, -3}, {NAN, 0}};
    int16_t out[10];
    receiver::toPcm(in, 1, false, out);
    // The scale is 32767: 0.5 gives 16383.5, rounded to 16384. Only clipping reaches -32768, and
    // NaN becomes 0.
    const int16_t expected[] = {32767, 0, 0, -32767, 16384, 8192, 32767, -32768, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(out), std::end(out), std::begin(expected)));

    receiver::toPcm(in, 0.5f, true, out);
    // Mirroring negates Q after the gain of 0.5, so -1 becomes 16384 and 0.25 becomes -4096.
    const int16_t mirrored[] = {16384, 0, 0, 16384, 8192, -4096, 32767, 32767, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(out), std::end(out), std::begin(mirrored)));
}

}  // namespace
}  // namespace receivertest

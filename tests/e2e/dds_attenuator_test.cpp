#include "sim_window.h"

namespace e2e {
namespace {

class DdsAndAttenuator : public SimWindow {};

struct Tuning {
    const char* lo;       // as typed into the LO box
    float crystal;        // DDScrystal
    int16_t clockOption;  // DDSclkOpt
    double outputHz;      // what the DDS must put out
};

TEST_F(DdsAndAttenuator, BoardHoldsTheWordTheProgramComputed) {
    sim::Scene scene;
    start(scene);
    const Tuning cases[] = {
        {"24,456,897", 125e6f, 1, 24456897},
        {"7,000,000", 125e6f, 1, 7000000},
        {"505000", 125e6f, 1, 505000},
        {"62,500,000", 125e6f, 1, 62499000},   // half the clock moves by 1000 Hz, then folds
        {"100,000,000", 125e6f, 1, 25000000},  // folded: the DDS image is the LO
        {"200,000,000", 125e6f, 1, 0},         // above the clock: clamped, folded to 0 Hz
        {"14,200,000", 20e6f, 6, 14200000},    // a 20 MHz crystal times six
    };
    for (const Tuning& c : cases) {
        SCOPED_TRACE(c.lo);
        if (c.crystal != st().DDScrystal) {
            sim::Scene other;
            other.crystalHz = c.crystal;
            sim::startSimulation(other, false);
        }
        st().DDScrystal = c.crystal;
        st().DDSclkOpt = c.clockOption;
        panel->setText("Text2", c.lo);
        panel->click("Command20");
        const sim::BoardState board = sim::boardState();
        EXPECT_EQ(board.tuningWord, std::stoul(dds().TuneHex, nullptr, 16));
        EXPECT_EQ(board.controlByte, c.clockOption == 6 ? 1 : 0);
        EXPECT_NEAR(board.outputHz, c.outputHz, board.clockHz / 4294967296.0);
    }
}

struct Attenuation {
    const char* text;  // as typed into the attenuator box
    int dB;
};

TEST_F(DdsAndAttenuator, AttenuatorSettingLowersTheTrace) {
    constexpr double kLo = 3500000;
    constexpr double kOffset = 8000;
    sim::Scene scene;
    scene.noiseDbfs = -100;
    scene.signals = {{kLo + kOffset, -10, 0, 0}};
    start(scene);
    setLo(kLo);
    // Each setting follows a DDS load, which leaves the attenuator clock high.
    const Attenuation cases[] = {{"0", 0}, {"20", 20}, {"45", 45}, {"70", 70}};
    for (const Attenuation& c : cases) {
        SCOPED_TRACE(c.text);
        panel->setText("Text12", c.text);
        panel->click("Command20");
        panel->click("Command22");
        EXPECT_EQ(sim::boardState().attenuationDb, c.dB);
        passes(1);
        const int peak = peakNear(kOffset / kBinHz, 1);
        EXPECT_NEAR(levelDb(peak), predictedLevelDb(-10 - c.dB), 1.5);
    }
}

TEST_F(DdsAndAttenuator, LoAboveHalfTheClockIsHeardThroughTheDdsImage) {
    // The DDS runs at 125 MHz - LO; its image at the LO is weaker by the ratio of the sinc
    // weights of the two tones.
    constexpr double kLo = 100000000;
    constexpr double kClock = 125e6;
    const double imageDb = 20 * std::log10(std::sin(M_PI * 0.8) / (M_PI * 0.8) /
                                           (std::sin(M_PI * 0.2) / (M_PI * 0.2)));
    struct Row {
        const char* option;
        int binsPerPoint;
        int passes;
        double offsetHz;
    };
    const Row rows[] = {{"Option6", 1, 2, 5000.3}, {"Option7", 2, 6, 30000.7}};
    sim::Scene scene;
    for (const Row& row : rows)
        scene.signals.push_back({kLo + row.offsetHz, -10, 0, 0});
    start(scene);
    setLo(kLo);
    EXPECT_NEAR(sim::boardState().outputHz, kClock - kLo, 0.03);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.option);
        panel->click(row.option);
        passes(row.passes);
        const double expected = row.offsetHz / (kBinHz * row.binsPerPoint);
        const int peak = peakNear(expected, 3);
        EXPECT_LE(std::abs(peak - expected), 1);
        EXPECT_NEAR(levelDb(peak), predictedLevelDb(-10) + imageDb, 1.5);
    }
}

}  // namespace
}  // namespace e2e

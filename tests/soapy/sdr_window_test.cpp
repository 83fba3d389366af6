#include "sdr_window.h"

#include <gtest/gtest.h>

namespace sdrtest {
namespace {

using e2e::kBinHz;
using e2e::predictedLevelDb;

class SdrSpans : public SdrWindow {
  protected:
    // Tells the window the DDS clock through its dialog, as a user does.
    void setDdsClock(const char* crystal, const char* option) {
        panel->click("menuDDS");
        velmora::PanelModel* form = window->oscillator().ddsClock().form();
        ASSERT_NE(form, nullptr);
        form->setText("Crystalfreq", crystal);
        form->click(option);
        form->click("cmdApply");
        form->click("cmdClose");
    }
};

struct LoCase {
    const char* what;
    const char* crystal;  // typed into the DDS clock dialog
    const char* multiplier;
    double clockHz;
    double lo;
};

// A carrier 12,345 Hz above the LO shows within one point of its place, at the level the sound
// card shows for the same dBFS: at an HF LO on the start-up clock, at 100 MHz (above half the
// clock, so the window folds it), and at 433.92 MHz on a 1 GHz clock.
TEST_F(SdrSpans, NarrowSpanShowsTheCarrierWhereTheWindowSaysAtTheSoundCardsLevel) {
    const LoCase cases[] = {
        {"HF on the start-up clock", "125000000", "op1x1", 125e6, 7000000},
        {"100 MHz, folded onto the DDS's image", "125000000", "op1x1", 125e6, 100000000},
        {"the start-up clock itself, folded onto the word 0", "125000000", "op1x1", 125e6,
         125000000},
        {"433.92 MHz on a 1 GHz clock", "1000000000", "op1x1", 1e9, 433920000},
        {"x6 on a 30 MHz crystal", "30000000", "op2x6", 180e6, 50000000},
    };
    constexpr double kOffset = 12345;
    std::string scene;
    for (const LoCase& c : cases)
        scene += "signal " + std::to_string(c.lo + kOffset) + " -20\n";
    startSdr(scene);
    for (const LoCase& c : cases) {
        SCOPED_TRACE(c.what);
        setDdsClock(c.crystal, c.multiplier);
        setLo(c.lo);
        ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
        EXPECT_NEAR(sdr()->tunedHz().value(), c.lo, c.clockHz / 4294967296.0);
        st().Shown.levels.fill(0);
        sdrPasses(2);
        const double point = kOffset / kBinHz;
        const int peak = peakNear(point, 3);
        EXPECT_LE(std::abs(peak - point), 1);
        // Between two bins a carrier shows up to 0.8 dB low.
        EXPECT_NEAR(levelDb(peak), predictedLevelDb(-20) - 0.4, 0.6);
    }
}

// With no parameter file the window starts at an LO of 125,000,000 on the clock of 125 MHz, and
// the device, which opens at 100 MHz, must be there too. ClrFreq stops the DDS, which an SDR
// cannot: it stays where it was, as the LO box does.
TEST_F(SdrSpans, TheStartUpLoAtTheClockTunesTheDeviceAndClrFreqLeavesItBe) {
    constexpr double kOffset = 9984;
    startSdr("signal " + std::to_string(125e6 + kOffset) + " -20\nsignal " +
             std::to_string(100e6 + kOffset) + " -20\n");
    ASSERT_EQ(panel->text("Text2"), "125,000,000");
    EXPECT_NEAR(sdr()->tunedHz().value(), 125e6, 0.03);
    st().Shown.levels.fill(0);
    sdrPasses(2);
    const double point = kOffset / kBinHz;
    EXPECT_LE(std::abs(peakNear(point, 3) - point), 1);
    EXPECT_GT(levelDb(peakNear(point, 3)), -30);

    setLo(100000000);
    panel->click("Command21");
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
    EXPECT_NEAR(sdr()->tunedHz().value(), 100e6, 0.03);
}

TEST_F(SdrSpans, WideSweepPlacesItsCarriers) {
    constexpr double kStart = 1000000;
    constexpr double kWidth = 1536000;
    // 8 points a step of 24 kHz; the carriers away from the step's last 3 kHz, where the
    // rate change's filter rolls off as a sound card's does.
    const double carriers[] = {kStart + 0.31 * kWidth + 1234.5, kStart + 0.72 * kWidth + 8000};
    startSdr("signal " + std::to_string(carriers[0]) + " -30\nsignal " +
             std::to_string(carriers[1]) + " -40\n");
    setLo(kStart);
    panel->click("Option17");
    panel->click("Command25");
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
    EXPECT_EQ(st().RunFlag, 0) << "the sweep stops the run itself";
    EXPECT_EQ(sweepPoint(), 512);
    for (double hz : carriers) {
        const double predicted = (hz - kStart) / 3000;
        const int found = peakNear(predicted, 3);
        EXPECT_NEAR(found, predicted, 1.0) << hz;
        EXPECT_GT(levelDb(found), -60) << hz;
    }
}

// The attenuator lowers the SDR's gain (40 dB in 2 dB steps) and takes what the gain cannot
// from the samples: the level falls by exactly the setting, also beyond the gain's range.
TEST_F(SdrSpans, AttenuatorLowersTheLevelByItsSetting) {
    constexpr double kLo = 3500000;
    constexpr double kOffset = 8000;
    startSdr("noise -100\nsignal " + std::to_string(kLo + kOffset) + " -10\n");
    setLo(kLo);
    for (int db : {0, 7, 30, 55}) {
        SCOPED_TRACE(db);
        panel->setText("Text12", std::to_string(db));
        panel->click("Command20");
        panel->click("Command22");
        sdrPasses(2);
        const int peak = peakNear(kOffset / kBinHz, 1);
        EXPECT_NEAR(levelDb(peak), predictedLevelDb(-10 - db), 1.0);
    }
}

struct SettleCase {
    int moduleSettleUs;  // how long the test device's tuner takes
    int settleUs;        // the receiver's settling time
    bool smear;
};

class SweepSettling : public SdrWindow, public ::testing::WithParamInterface<SettleCase> {};

// A strong carrier in one step of a wide sweep must not show in the next step, whose capture
// would hold samples taken before the tuner moved. Without settling it does, which shows that
// the test sees a smear where there is one. The device's clock runs at half speed here, so
// that the samples it records while the program works on a step (which the next capture drops
// as held before it) stay well short of its tuner's settling time.
TEST_P(SweepSettling, StepsHoldOnlySamplesTakenAfterTheTunerSettled) {
    const SettleCase& c = GetParam();
    constexpr double kStart = 7000000;
    constexpr double kCarrier = kStart + 24000 * 5 + 6000;
    startSdr("noise -90\nsignal " + std::to_string(kCarrier) + " -10\n",
             ",settle_us=" + std::to_string(c.moduleSettleUs),
             std::chrono::microseconds(c.settleUs), 0.5);
    setLo(kStart);
    panel->click("Option19");
    panel->click("Command25");
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
    // 32 points a step of 24 kHz, 750 Hz each; stale samples put the carrier one step on.
    const int carrier = static_cast<int>((kCarrier - kStart) / 750);
    const double ghost = levelDb(peakNear(carrier + 32, 1));
    if (c.smear) {
        EXPECT_GT(ghost, -60);
    } else {
        EXPECT_GT(levelDb(peakNear(carrier, 1)), -30);
        EXPECT_LT(ghost, -85);
    }
}

INSTANTIATE_TEST_SUITE_P(TunerAndReceiver, SweepSettling,
                         ::testing::Values(SettleCase{3000, 5000, false},
                                           SettleCase{20000, 25000, false},
                                           SettleCase{20000, 0, true}));

}  // namespace
}  // namespace sdrtest

#include "sim_window.h"

namespace e2e {
namespace {

class DdsClockDialog : public SimWindow {};

// A board on a 20 MHz crystal with the multiplier on: once the dialog has told the program so,
// a carrier shows where it is.
TEST_F(DdsClockDialog, AppliedClockTunesTheBoardRight) {
    constexpr double kLo = 14200000;
    constexpr double kOffset = 12000;
    sim::Scene scene;
    scene.crystalHz = 20e6;
    scene.signals = {{kLo + kOffset, -10, 0, 0}};
    start(scene);

    panel->click("menuDDS");
    velmora::PanelModel* form = window->oscillator().ddsClock().form();
    ASSERT_NE(form, nullptr);
    form->setText("Crystalfreq", "20,000,000");
    form->click("op2x6");
    EXPECT_EQ(form->captionOf("Label1"), "   ");
    panel->setText("Text2", numtext::grouped(kLo));
    form->click("cmdApply");
    form->click("cmdClose");

    const sim::BoardState board = sim::boardState();
    EXPECT_EQ(board.controlByte, 1);
    EXPECT_DOUBLE_EQ(board.clockHz, 120e6);
    EXPECT_NEAR(board.outputHz, kLo, board.clockHz / 4294967296.0);
    passes(1);
    const int peak = peakNear(kOffset / kBinHz, 2);
    EXPECT_NEAR(peak, kOffset / kBinHz, 1);
    EXPECT_NEAR(levelDb(peak), predictedLevelDb(-10), 1.5);
}

}  // namespace
}  // namespace e2e

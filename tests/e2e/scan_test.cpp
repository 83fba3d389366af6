#include "sim_window.h"

namespace e2e {
namespace {

// One carrier 61 kHz above the scan's start: the step at +40 kHz is the first whose 24 KHz
// spectrum holds it (21 kHz above the LO).
constexpr double kStart = 7000000;
constexpr double kCarrier = kStart + 61000;

class Scan : public SimWindow {
  protected:
    void startScene(std::vector<sim::Signal> signals) {
        sim::Scene scene;
        scene.signals = std::move(signals);
        start(scene);
        panel->setText("Text7", "7E06");
        panel->setText("Text8", "15E06");
        panel->setText("Text3", "-30");
    }

    // The LO the board puts out now.
    double boardLo() const { return sim::boardState().outputHz; }
};

TEST_F(Scan, StopsOnTheFirstStepAboveTheThresholdAndNextResumesAbove) {
    startScene({{kCarrier, -20, 0, 0}});
    panel->select("Option7");
    panel->select("Option11");
    panel->setCheckValue("Check5", 1);

    panel->click("Command29");
    EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
    EXPECT_EQ(panel->text("Text2"), "7,040,000");
    EXPECT_NEAR(boardLo(), 7040000, 1);
    EXPECT_EQ(panel->captionOf("Command29"), "Next");
    EXPECT_EQ(st().ScanNext, -1);
    EXPECT_FLOAT_EQ(window->scan().resumeFrom(), 7060000);
    EXPECT_EQ(st().RunFlag, 0);
    EXPECT_FALSE(panel->isEnabled("Command25"));
    // A fresh scan runs on the 24 KHz span without averaging or image removal.
    EXPECT_TRUE(panel->isSelected("Option6"));
    EXPECT_TRUE(panel->isSelected("Option9"));
    EXPECT_EQ(panel->value("Check5"), 0);
    // The window shows the spectrum of the hit: the carrier 21 kHz above the LO.
    EXPECT_EQ(panel->captionOf("Label15"), "7,040,000");
    EXPECT_GT(chain().segment(velmora::SegmentSlot::Spec)[chain().peak.PeakIdx] / 327.67 - 100,
              -30);

    // Next starts 20 kHz above the hit, where the carrier is 1 kHz above the LO.
    panel->click("Command29");
    EXPECT_EQ(panel->text("Text2"), "7,060,000");
    EXPECT_NEAR(boardLo(), 7060000, 1);
    EXPECT_EQ(panel->captionOf("Command29"), "Next");
    EXPECT_FLOAT_EQ(window->scan().resumeFrom(), 7080000);
}

// Each step is one pass of the 24 KHz span: a scan turns quadrature off, as it does image removal.
TEST_F(Scan, AScanInQuadratureStopsOnTheSameStepInPhase) {
    startScene({{kCarrier, -20, 0, 0}});
    panel->setCheckValue("chkQuadrature", 1);
    panel->click("Command29");
    EXPECT_EQ(panel->value("chkQuadrature"), 0);
    EXPECT_EQ(panel->text("Text2"), "7,040,000");
    EXPECT_NEAR(boardLo(), 7040000, 1);
}

TEST_F(Scan, StepsByTwentyKilohertzAndEndsPastTheEndFrequency) {
    startScene({});
    panel->setText("Text8", "7.1E06");
    panel->click("Command29");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "No peak above -30 dB was found between 7,000,000 and 7,100,000 Hz.");
    EXPECT_EQ(host.messages[0].title, "Scan For Peak");
    // 7,000,000 to 7,100,000: six steps, the last on the end frequency.
    EXPECT_EQ(window->scan().steps(), 7);
    EXPECT_EQ(panel->text("Text2"), "7,100,000");
    EXPECT_EQ(panel->captionOf("Command29"), "Scan");
    EXPECT_EQ(st().ScanNext, 0);
    EXPECT_EQ(st().RunFlag, 0);

    // End equal to start and a threshold of 0 dB are accepted: one step.
    host.messages.clear();
    panel->setText("Text8", "7E06");
    panel->setText("Text3", "0");
    panel->click("Command29");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "No peak above 0 dB was found between 7,000,000 and 7,000,000 Hz.");
    EXPECT_EQ(window->scan().steps(), 2);
}

TEST_F(Scan, GroupStopEndsAScanAfterTheCurrentStep) {
    startScene({});
    // Each step's pass lets the window's events run once: Stop is pressed during the second.
    host.atEventTurn(2, [this] { panel->click("Command24"); });
    panel->click("Command29");
    EXPECT_EQ(panel->text("Text2"), "7,020,000");
    EXPECT_EQ(host.doEventsCount, 2);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(panel->captionOf("Command29"), "Scan");
    EXPECT_TRUE(panel->isEnabled("Command25"));
    EXPECT_EQ(st().RunFlag, 0);
}

TEST_F(Scan, StopOnAHitLeavesNoNextPending) {
    startScene({{kCarrier, -20, 0, 0}});
    // Stop comes during the pass of the hit: the scan ends without one.
    host.atEventTurn(3, [this] { panel->click("Command24"); });
    panel->click("Command29");
    EXPECT_EQ(panel->text("Text2"), "7,040,000");
    EXPECT_EQ(panel->captionOf("Command29"), "Scan");
    EXPECT_EQ(st().ScanNext, 0);
}

TEST_F(Scan, ScanClickedDuringAScanStartsNoSecondOne) {
    startScene({{kCarrier, -20, 0, 0}});
    host.atEventTurn(1, [this] { panel->click("Command29"); });
    panel->click("Command29");
    EXPECT_EQ(panel->text("Text2"), "7,040,000");
    // Three passes, one per step: nothing ran in between.
    EXPECT_EQ(host.doEventsCount, 3);
    EXPECT_EQ(panel->captionOf("Command29"), "Next");
    EXPECT_FLOAT_EQ(window->scan().resumeFrom(), 7060000);
}

}  // namespace
}  // namespace e2e

#include <algorithm>

#include "sweep_fixture.h"

namespace apptest {
namespace {

struct SpanStates {
    const char* option;
    int firstState;
};

constexpr SpanStates kWideSpans[] = {
    {"Option3", 100},  {"Option15", 200}, {"Option16", 400}, {"Option17", 600},
    {"Option18", 700}, {"Option19", 800}, {"Option20", 900},
};

TEST_F(SweepTest, WideSpanOptionLoadsTheStartAndPreparesASweepWithoutAveraging) {
    for (const SpanStates& span : kWideSpans) {
        SCOPED_TRACE(span.option);
        panel->click("Option10");
        panel->setCheckValue("Check5", 0);
        sweepPoint() = 77;
        usb.calls.clear();
        panel->click(span.option);
        EXPECT_EQ(st().CalState, span.firstState);
        EXPECT_EQ(sweepPoint(), 0);
        EXPECT_EQ(panel->value("Check5"), 1);
        EXPECT_TRUE(panel->isSelected("Option9"));
        for (const char* name : {"Option2", "Option10", "Option11"})
            EXPECT_FALSE(panel->isEnabled(name)) << name;
        // The LO is loaded with the start frequency itself: no offset in the wide states.
        EXPECT_EQ(usb.calls.size(), 16u);
        EXPECT_DOUBLE_EQ(dds().DdsFreq, 1000000);
        panel->click("Option6");
    }
}

// Only the 192 KHz span gives the DDS time to settle on its start, 0.1 s, without letting
// events run.
TEST_F(SweepTest, OnlyTheNarrowestWideSpanWaitsForTheDdsToSettle) {
    for (const SpanStates& span : kWideSpans) {
        SCOPED_TRACE(span.option);
        host.pauses.clear();
        const int turns = host.eventTurns();
        panel->click(span.option);
        EXPECT_EQ(host.pauses, std::string(span.option) == "Option20" ? std::vector<double>{0.1}
                                                                      : std::vector<double>{});
        EXPECT_EQ(host.eventTurns(), turns);
    }
}

// The 12.2 to 1.53 MHz spans look for the peak before they count the step just reduced, so a
// step's own carrier shows in the readout one step later; the narrower spans count it first.
TEST_F(SweepTest, PeakReadoutOfTheWiderSpansLeavesOutTheStepJustReduced) {
    const int pointsPerStep[] = {1, 2, 4, 8, 16, 32, 64};
    for (size_t n = 0; n < std::size(kWideSpans); ++n) {
        const char* option = kWideSpans[n].option;
        SCOPED_TRACE(option);
        panel->click(option);
        panel->setCheckValue("Check5", 0);
        // A carrier in the second capture only, which the second step reduces.
        int pass = 0;
        sound->nextBuffer = [&pass] {
            return ++pass == 2 ? toneBuffer(256, 20000) : std::vector<int16_t>(2048, 0);
        };
        passes(3);
        const int carrier = pointsPerStep[n] + pointsPerStep[n] / 2;
        ASSERT_GT(st().Shown.levels[carrier], 0);
        const bool laterCount = n < 4;
        EXPECT_EQ(st().Shown.peakPoint, laterCount ? 0 : carrier);
        passes(1);
        EXPECT_EQ(st().Shown.peakPoint, carrier);
        panel->click("Option6");
    }
}

TEST_F(SweepTest, FirstStepReadsTheStartFrequencyAtPointZero) {
    panel->click("Option3");
    passes(2);
    EXPECT_EQ(st().CalState, 101);
    EXPECT_EQ(panel->captionOf("Label15"), "1,000,000");
    EXPECT_EQ(panel->captionOf("Label7"), "- - -");
    EXPECT_EQ(panel->captionOf("Label18"), "- - -");
    EXPECT_EQ(panel->captionOf("Label19"), "1,000,000 Hz  -100.00 dB");
    EXPECT_EQ(panel->text("Text2"), "1,048,000");
    EXPECT_EQ(panel->captionOf("SweepProgress"), "Sweep: point 1 of 512");
}

TEST_F(SweepTest, ThreeMegahertzSpanHoldsTheFirstSteppedLoForTwoCaptures) {
    panel->click("Option16");
    passes(1);
    EXPECT_EQ(panel->text("Text2"), "1000000");
    EXPECT_DOUBLE_EQ(dds().DdsFreq, 1024000);
    passes(1);
    EXPECT_DOUBLE_EQ(dds().DdsFreq, 1024000);
    passes(1);
    EXPECT_DOUBLE_EQ(dds().DdsFreq, 1048000);
}

// Bin 0 of each step is left out of the 12.2 MHz trace only. Unwindowed samples of a constant
// put everything into bin 0.
TEST_F(SweepTest, DirectCurrentBinReachesEveryTraceButTheWidest) {
    for (const char* option : {"Option3", "Option15"}) {
        SCOPED_TRACE(option);
        panel->click(option);
        panel->setCheckValue("Check5", 0);  // the image comparison would take bin 0 away too
        chain().windowStage.WinType = "none";
        chain().Isamp.fill(8000);
        passes(5);
        const bool widest = std::string(option) == "Option3";
        EXPECT_EQ(st().Shown.levels[0] > 0, !widest);
        EXPECT_EQ(st().Shown.levels[2] > 0, !widest);
        EXPECT_EQ(st().Shown.levels[1], 0);
    }
}

TEST_F(SweepTest, StartAfterAFinishedSweepPreparesTheNextOneWithoutDrawing) {
    panel->click("Option20");
    panel->click("Command25");
    ASSERT_EQ(sweepPoint(), 512);
    EXPECT_EQ(panel->text("Text2"), "1,000,000");
    EXPECT_EQ(panel->captionOf("Label7"), "1192000");
    const int traces = chartTraces();
    const auto trace = st().Shown.levels;

    panel->click("btnStart");
    EXPECT_EQ(chartTraces(), traces);
    EXPECT_EQ(st().Shown.levels, trace);
    EXPECT_EQ(st().CalState, 900);
    EXPECT_EQ(sweepPoint(), 0);
    passes(9);
    EXPECT_EQ(sweepPoint(), 512);
}

TEST_F(SweepTest, LoTextThatIsNoNumberStopsTheSweepAndChangesNothingElse) {
    panel->click("Option19");
    host.atEventTurn(4, [this] { panel->setText("Text2", "1 MHz"); });
    panel->click("Command25");
    EXPECT_EQ(st().RunFlag, 0);
    EXPECT_EQ(acq().hWaveIn, 0);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text,
              "The LO frequency \"1 MHz\" is not a number. The sweep was stopped.");
    EXPECT_EQ(panel->text("Text2"), "1 MHz");
    EXPECT_EQ(panel->captionOf("Label7"), "- - -");
    EXPECT_LT(sweepPoint(), 512);
    EXPECT_TRUE(panel->isEnabled("Option10"));
}

// 0 Hz is an empty LO box in the grouped form; a sweep from there starts again from there.
TEST_F(SweepTest, SweepsFromAnEmptyLoBoxStartAtZeroHertzEveryTime) {
    panel->setText("Text2", "");
    panel->click("Option3");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        panel->click("Command25");
        ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
        EXPECT_EQ(sweepPoint(), 512);
        EXPECT_EQ(panel->text("Text2"), "");
        EXPECT_EQ(panel->captionOf("Label7"), "12240000");
    }
}

TEST_F(SweepTest, WaterfallGetsOnlyTheFinishedTrace) {
    panel->click("Option17");
    int linesDuringSweep = -1;
    host.atEventTurn(30, [&] {
        linesDuringSweep =
            static_cast<int>(waterfall.callsOf(velmora::dispid::waterfall::Chart).size());
    });
    panel->click("Command25");
    EXPECT_EQ(linesDuringSweep, 0);
    EXPECT_EQ(waterfall.callsOf(velmora::dispid::waterfall::Chart).size(), 2u);
    // The chart receives the whole trace at every step.
    EXPECT_EQ(chartTraces(), 64);
    EXPECT_NE(panel->captionOf("SweepProgress").find("Sweep: 512 points in "), std::string::npos);
}

}  // namespace
}  // namespace apptest

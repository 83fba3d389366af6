/*
 * Feeds sample buffers through whole passes and checks the max and min holds, the sweep and the
 * markers built on the resulting trace. A pass puts a buffer into the fake sound input and clicks
 * the start button; the results are read from the chart's recorded calls, the display's holds and
 * the marker caption. Marker tests overwrite the shown levels after a pass, so that peaks have
 * known places and heights. With 512 columns of 46.875 Hz from 7 MHz, column 400 is 7,018,750 Hz.
 */
#include <string>

#include "core/main_window_fixture.h"

namespace apptest {
namespace {

using automation::Variant;

// The 24 KHz span at 7 MHz without image removal: one pass is one trace, 46.875 Hz a column.
class HoldsAndMarkers : public MainWindowTest {
  protected:
    void SetUp() override {
        load();
        panel->setText("Text2", "7,000,000");
        panel->click("Option6");
    }

    void pass(std::vector<int16_t> buffer) {
        // The buffer is captured by value, so repeated reads get the same samples and the source
        // stays valid after this method returns.
        sound->nextBuffer = [buffer] { return buffer; };
        panel->click("btnStart");
    }

    const automation::SafeArray& lastChart() const {
        return *chart.callsOf(velmora::dispid::chart::Chart).back().args[0].array();
    }
    // Only for the two-dimensional array sent while holds are on: five channels lie side by side
    // for each point, so channel 3 of point 100 is element 503.
    int16_t lastChart(int channel, int point) const {
        return lastChart().i2()[point * 5 + channel];
    }

    void crossHair(int32_t column) {
        const Variant args[] = {Variant::fromI4(column)};
        window->context().events.fire("Corvane1", velmora::dispid::chart::CrossHair, args);
    }

    std::string readout() const { return panel->captionOf("lblMarkers"); }
};

TEST_F(HoldsAndMarkers, HoldsGoToTheChartAsTheirOwnChannels) {
    panel->click("chkMaxHold");
    panel->click("chkMinHold");
    // A tone and then silence separate the three traces at column 100: live and min end at 0,
    // while max keeps the tone.
    pass(toneBuffer(100, 20000));
    pass(std::vector<int16_t>(2048, 0));
    const automation::SafeArray& traces = lastChart();
    ASSERT_EQ(traces.dimensions(), 2);
    EXPECT_EQ(traces.bounds()[0].count, 5);
    // Bits 2, 3 and 4 switch on the live, max hold and min hold channels, matching the channel
    // numbers read below.
    EXPECT_EQ(chart.values.at(std::to_string(velmora::dispid::chart::ChannelMask)).toI4(),
              4 | 8 | 16);
    EXPECT_EQ(lastChart(2, 100), 0);      // live: silence
    EXPECT_GT(lastChart(3, 100), 20000);  // max hold: the tone
    EXPECT_EQ(lastChart(4, 100), 0);      // min hold: the silence
    // An indexed property is stored under its id and index, here the entry for channel 3, the max
    // hold.
    EXPECT_EQ(chart.values.at(std::to_string(velmora::dispid::chart::PLine) + "/3").toI4(),
              0x0000FF);

    // Off again: the chart gets the single trace as before.
    panel->click("chkMaxHold");
    panel->click("chkMinHold");
    pass(toneBuffer(100, 20000));
    EXPECT_EQ(lastChart().dimensions(), 1);
}

TEST_F(HoldsAndMarkers, HoldsRestartWhenTheSpanOrTheStartChanges) {
    panel->click("chkMaxHold");
    pass(toneBuffer(100, 20000));
    pass(std::vector<int16_t>(2048, 0));
    EXPECT_GT(window->display().holds().max()[100], 20000);

    // A new start frequency gives column 100 another frequency, so the old maximum must go.
    // Without the restart the silent pass would leave it above 20000.
    panel->setText("Text2", "7,100,000");
    pass(std::vector<int16_t>(2048, 0));
    EXPECT_EQ(window->display().holds().max()[100], 0);

    pass(toneBuffer(100, 20000));
    panel->click("Option7");
    for (int k = 0; k < 3; ++k)
        pass(std::vector<int16_t>(2048, 0));
    // Option7 has 93.75 Hz a column, twice as much as Option6, so the tone of column 100 would lie
    // at column 50.
    EXPECT_EQ(window->display().holds().max()[50], 0);
}

TEST_F(HoldsAndMarkers, SweepUnderWayHoldsOnlyThePointsItHasReached) {
    panel->click("chkMaxHold");
    panel->click("Option20");           // 64 points a step
    panel->setCheckValue("Check5", 0);  // the same tone in every buffer is no image
    pass(toneBuffer(10, 20000));
    pass(toneBuffer(10, 20000));
    pass(toneBuffer(10, 20000));
    EXPECT_EQ(sweepPoint(), 128);
    // Option20 has 375 Hz a column. The tone at 10 * 46.875 = 468.75 Hz falls in the second column
    // of a step, which is point 64 + 1 = 65 in the second step. Point 128 opens the step not yet
    // reached, so its hold is still 0.
    EXPECT_GT(window->display().holds().max()[65], 0);
    EXPECT_EQ(window->display().holds().max()[128], 0);
}

TEST_F(HoldsAndMarkers, PeakAndNextWalkDownTheLocalPeaks) {
    // The pass supplies a trace for the markers; its levels are then replaced by a floor of 1000
    // with three peaks.
    pass(std::vector<int16_t>(2048, 0));
    st().Shown.levels.fill(1000);
    st().Shown.levels[400] = 30000;
    st().Shown.levels[128] = 20000;
    st().Shown.levels[129] = 20000;  // a plateau counts once, at its left end
    st().Shown.levels[300] = 20000;
    panel->click("cmdMarkerPeak");
    // A level becomes -100 + 100 * level / 32767 dB, so 30000 reads -8.44 and 20000 reads -38.96.
    EXPECT_EQ(readout(), "A: 7,018,750 Hz  -8.44 dB    B: - - -");
    panel->click("cmdMarkerNext");
    EXPECT_EQ(readout().substr(0, 20), "A: 7,006,000 Hz  -38");
    panel->click("cmdMarkerNext");
    // Peaks of equal height are visited from left to right: 128 first, then 300. Column 300 is
    // 7,014,062.5 Hz, shown as 7,014,062.
    EXPECT_EQ(readout().substr(0, 20), "A: 7,014,062 Hz  -38");
    panel->click("cmdMarkerNext");  // the next lower peak is the first point of the floor
    EXPECT_EQ(readout().substr(0, 15), "A: 7,000,000 Hz");
}

TEST_F(HoldsAndMarkers, MarkersAtTheCursorShowTheirDifference) {
    panel->click("cmdMarkerA");
    ASSERT_EQ(host.messages.size(), 1u);  // no cursor yet: the user is told how
    EXPECT_EQ(readout(), "");

    pass(std::vector<int16_t>(2048, 0));
    st().Shown.levels[128] = 20000;
    st().Shown.levels[400] = 30000;
    crossHair(400);
    panel->click("cmdMarkerA");
    crossHair(128);
    panel->click("cmdMarkerB");
    // The difference is B minus A: (128 - 400) * 46.875 = -12,750 Hz, negative because B lies to
    // the left.
    EXPECT_EQ(readout(),
              "A: 7,018,750 Hz  -8.44 dB    B: 7,006,000 Hz  -38.96 dB    "
              "B-A: -12,750 Hz  -30.52 dB");
}

TEST_F(HoldsAndMarkers, MarkersKeepTheirFrequencyAndGoWhenItLeavesTheSpan) {
    pass(std::vector<int16_t>(2048, 0));
    crossHair(400);
    panel->click("cmdMarkerA");
    // 1,500 Hz (32 columns) higher: the marker stays at 7,018,750 Hz, 32 columns further left.
    panel->setText("Text2", "7,001,500");
    pass(std::vector<int16_t>(2048, 0));
    EXPECT_EQ(readout().substr(0, 18), "A: 7,018,750 Hz  -");
    ASSERT_EQ(window->display().chartMarks().size(), 1u);
    // (18,750 - 1,500) / 46.875 = 368. The mark's column is worked out again from the marker's
    // frequency for the new start.
    EXPECT_EQ(window->display().chartMarks()[0].column, 368);

    panel->setText("Text2", "7,100,000");
    pass(std::vector<int16_t>(2048, 0));
    // 7,018,750 Hz now lies below the start. The caption keeps its two places with dashes, but no
    // mark is left to draw.
    EXPECT_EQ(readout(), "A: - - -    B: - - -");
    EXPECT_TRUE(window->display().chartMarks().empty());
}

}  // namespace
}  // namespace apptest

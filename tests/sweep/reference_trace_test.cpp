/*
 * Tests how a captured reference trace reaches the chart beside the current one, at rest, during a
 * run and during a sweep. Each test clicks the panel and then reads the calls the chart recorded:
 * with the reference on, a trace is a two-dimensional array in which channel 1 is the reference
 * and channel 2 the trace shown. The sound source gets a new noise seed for every capture, so that
 * a held trace can be told from a later one.
 */
#include "sweep_fixture.h"

namespace apptest {
namespace {

class ReferenceTrace : public SweepTest {
  protected:
    void SetUp() override {
        SweepTest::SetUp();
        unsigned seed = 0;
        // The count lives in the lambda's own copy of seed, so captures use 1, 2, 3 and so on, and
        // every test starts again at 1.
        sound->nextBuffer = [seed]() mutable { return noise(++seed); };
    }

    // Channel `channel` of the three-channel array of the chart's last trace.
    std::vector<int16_t> lastTraceChannel(int channel) const {
        // Held in a variable because array points into these copied calls. At least one trace must
        // have been sent.
        const auto traces = chart.callsOf(velmora::dispid::chart::Chart);
        const automation::SafeArray* array = traces.back().args[0].array();
        EXPECT_EQ(array->dimensions(), 2);
        std::vector<int16_t> values;
        // Channels are interleaved by point: channel 1 of point 2 is at 2 * 3 + 1 = 7.
        for (int point = 0; point < 512; ++point)
            values.push_back(array->i2()[point * 3 + channel]);
        return values;
    }

    std::vector<int16_t> disp() { return {st().Shown.levels.begin(), st().Shown.levels.end()}; }
};

TEST_F(ReferenceTrace, DisplayBeforeAnyCaptureShowsAFlatReferenceAtTheBottom) {
    passes(1);
    panel->click("Check3");
    EXPECT_EQ(threeChannelTraces(), 1);
    EXPECT_EQ(lastTraceChannel(1), std::vector<int16_t>(512, 0));
    EXPECT_EQ(lastTraceChannel(2), disp());
    // 6 is binary 110, bits 1 and 2, matching the two channels checked above.
    EXPECT_EQ(chart.values.at(std::to_string(velmora::dispid::chart::ChannelMask)).toI4(), 6);
    EXPECT_EQ(chart.values.at(std::to_string(velmora::dispid::chart::Channel)).toI2(), -1);

    panel->click("Check3");
    EXPECT_EQ(chart.values.at(std::to_string(velmora::dispid::chart::Channel)).toI2(), 0);
    EXPECT_EQ(chart.callsOf(velmora::dispid::chart::Chart).back().args[0].array()->dimensions(), 1);
}

TEST_F(ReferenceTrace, CaptureDuringRunKeepsTheTraceShownLast) {
    panel->click("Check3");
    std::vector<int16_t> captured;
    // Both actions are queued before the run because they must happen inside the click on
    // Command25. The three turns between them let newer traces replace the captured one.
    host.atEventTurn(3, [&] {
        panel->click("Command26");
        captured = disp();
    });
    host.atEventTurn(6, [this] { panel->click("btnStop"); });
    panel->click("Command25");
    ASSERT_EQ(captured.size(), 512u);
    EXPECT_EQ(lastTraceChannel(1), captured);
    EXPECT_NE(lastTraceChannel(2), captured);
    EXPECT_EQ(lastTraceChannel(2), disp());
}

TEST_F(ReferenceTrace, DisplayToggledDuringRunChangesOnlyTheNextTrace) {
    int tracesBefore = -1;
    int tracesAfter = -1;
    host.atEventTurn(3, [&] {
        tracesBefore = chartTraces();
        panel->click("Check3");
        tracesAfter = chartTraces();
    });
    host.atEventTurn(5, [this] { panel->click("btnStop"); });
    panel->click("Command25");
    EXPECT_EQ(tracesAfter, tracesBefore);
    // Also proves that the queued action ran: otherwise both counters would still be -1 and
    // compare equal.
    EXPECT_GT(threeChannelTraces(), 0);
}

TEST_F(ReferenceTrace, SweepSendsTheReferenceWithEveryStep) {
    panel->click("Check3");
    const int before = threeChannelTraces();
    panel->click("Option20");
    panel->click("Command25");
    // Option20 fills 64 points a step, so 512 points take 8 steps. Subtracting the earlier count
    // leaves out what the click on Check3 sent.
    EXPECT_EQ(threeChannelTraces() - before, 8);
    EXPECT_EQ(lastTraceChannel(2), disp());
}

}  // namespace
}  // namespace apptest

#include <algorithm>

#include "main_window_fixture.h"

namespace apptest {
namespace {

class NarrowSpans : public MainWindowTest {
  protected:
    void SetUp() override {
        load();
        panel->setText("Text2", "24,456,897");
    }

    void passes(int n) {
        for (int i = 0; i < n; ++i)
            panel->click("btnStart");
    }

    void feed(std::function<std::vector<int16_t>()> next) { sound->nextBuffer = std::move(next); }
};

TEST_F(NarrowSpans, SilenceGivesAFlatTraceAtTheFloor) {
    passes(1);
    EXPECT_TRUE(std::all_of(st().Shown.levels.begin(), st().Shown.levels.end(),
                            [](int16_t v) { return v == 0; }));
    EXPECT_EQ(chain().peak.PeakIdx, 0);
    EXPECT_EQ(panel->captionOf("Label15"), "24,456,897");
    EXPECT_EQ(panel->captionOf("Label19"), "24,456,897 Hz  -100.00 dB");
    EXPECT_EQ(panel->captionOf("Label7"), "24,480,897");
    // The trace goes to the chart on channel 0 and to the waterfall.
    const auto traces = chart.callsOf(velmora::dispid::chart::Chart);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].args[0].array()->elementCount(), 512u);
    EXPECT_EQ(waterfall.callsOf(velmora::dispid::waterfall::Chart).size(), 1u);
}

TEST_F(NarrowSpans, FullScaleToneReadsNearZeroDecibelsAtItsBin) {
    feed([] { return toneBuffer(64, 32767); });
    passes(1);
    EXPECT_EQ(chain().peak.PeakIdx, 64);
    EXPECT_GT(st().Shown.levels[64], 32767 - 2 * 327);
    EXPECT_EQ(panel->captionOf("Label19").substr(0, 14), "24,459,897 Hz ");
}

TEST_F(NarrowSpans, RemoveImageShowsATraceEverySecondPass) {
    passes(3);
    EXPECT_EQ(chartTraces(), 3);
    chart.calls.clear();
    panel->click("Check5");
    passes(4);
    EXPECT_EQ(chartTraces(), 2);
    EXPECT_EQ(st().CalState, 10);
}

TEST_F(NarrowSpans, RemoveImageKeepsTheSmallerOfABinAndItsMirror) {
    panel->click("Check5");
    // The first acquisition sees a tone at bin 100, the shifted one does not.
    int pass = 0;
    feed([&pass] { return ++pass == 1 ? toneBuffer(100, 20000) : std::vector<int16_t>(2048, 0); });
    passes(2);
    EXPECT_EQ(st().Shown.levels[100], 0);
}

// Remove Image cleared between the two captures: the state loaded for the image capture still
// takes it and shows the first capture's trace, without the merge.
TEST_F(NarrowSpans, ImageCaptureLeftByClearedRemoveImageShowsTheFirstCaptureUnmerged) {
    panel->click("Check5");
    int pass = 0;
    feed([&pass] { return ++pass == 1 ? toneBuffer(100, 20000) : std::vector<int16_t>(2048, 0); });
    passes(1);
    ASSERT_EQ(st().CalState, 11);
    chart.calls.clear();
    panel->click("Check5");
    ASSERT_EQ(panel->value("Check5"), 0);
    passes(1);
    EXPECT_EQ(chartTraces(), 1);
    EXPECT_GT(st().Shown.levels[100], 10000);
    EXPECT_EQ(st().CalState, 10);
}

TEST_F(NarrowSpans, FortyEightKilohertzJoinsTwoSegmentsAndFixesTheJoint) {
    panel->click("Option7");
    unsigned seed = 0;
    feed([&seed] { return noise(++seed); });
    passes(3);
    ASSERT_EQ(chartTraces(), 1);
    EXPECT_EQ(st().Shown.levels[256], st().Shown.levels[258]);
    EXPECT_EQ(st().Shown.levels[257], st().Shown.levels[258]);
    for (int i = 1; i < 256; ++i) {
        ASSERT_EQ(st().Shown.levels[i],
                  std::max(chain().segment(velmora::SegmentSlot::SegA)[2 * i],
                           chain().segment(velmora::SegmentSlot::SegA)[2 * i + 1]))
            << i;
    }
    EXPECT_EQ(st().CalState, 20);
    EXPECT_EQ(panel->captionOf("Label7"), "24,504,897");
}

TEST_F(NarrowSpans, NinetySixKilohertzShowsTheLargestOfFourBins) {
    panel->click("Option8");
    EXPECT_TRUE(usb.calls.empty());  // the 96 KHz option does not load the LO
    unsigned seed = 0;
    feed([&seed] { return noise(++seed); });
    passes(5);
    ASSERT_EQ(chartTraces(), 1);
    EXPECT_EQ(usb.calls.size(), 5u * 16u);  // every state loads the LO
    const velmora::StateRecord::IntegerArray<512>* segments[] = {
        &chain().segment(velmora::SegmentSlot::SegA), &chain().segment(velmora::SegmentSlot::SegB),
        &chain().segment(velmora::SegmentSlot::SegC), &chain().segment(velmora::SegmentSlot::SegD)};
    for (int s = 0; s < 4; ++s) {
        for (int i = 1; i < 128; ++i) {
            const auto& seg = *segments[s];
            ASSERT_EQ(st().Shown.levels[128 * s + i],
                      std::max({seg[4 * i], seg[4 * i + 1], seg[4 * i + 2], seg[4 * i + 3]}))
                << s << "/" << i;
        }
    }
    EXPECT_EQ(st().Shown.levels[128], st().Shown.levels[129]);
}

TEST_F(NarrowSpans, UnknownStateOnlyWindowsTheSamples) {
    st().CalState = 0;
    feed([] { return toneBuffer(10, 1000); });
    passes(1);
    EXPECT_EQ(chartTraces(), 0);
    EXPECT_NE(chain().Isamp[512], 0);
}

TEST_F(NarrowSpans, ReferenceDisplaySendsThreeChannels) {
    panel->setCheckValue("Check3", 1);
    chart.calls.clear();  // Display shows the trace at once when no run is going on
    passes(1);
    const auto traces = chart.callsOf(velmora::dispid::chart::Chart);
    ASSERT_EQ(traces.size(), 1u);
    const automation::SafeArray* array = traces[0].args[0].array();
    ASSERT_EQ(array->dimensions(), 2);
    EXPECT_EQ(array->bounds()[0].count, 3);
    EXPECT_EQ(chart.values.at(std::to_string(velmora::dispid::chart::ChannelMask)).toI4(), 6);
}

// The general transform in the 24 KHz span averages only with "med".
TEST_F(NarrowSpans, GeneralTransformAveragesOnlyWithMed) {
    panel->setCheckValue("Check6", 1);
    for (const char* option : {"Option2", "Option10"}) {
        SCOPED_TRACE(option);
        panel->click(option);
        chain().averaging.of(velmora::SegmentSlot::Spec).fill(0);
        int pass = 0;
        feed([&pass] {
            return ++pass == 1 ? toneBuffer(100, 20000) : std::vector<int16_t>(2048, 0);
        });
        passes(1);
        const int16_t tone = st().Shown.levels[100];
        EXPECT_GT(tone, 10000);
        passes(1);
        if (std::string(option) == "Option2") {
            EXPECT_EQ(st().Shown.levels[100], 0);
        } else {
            EXPECT_NEAR(st().Shown.levels[100], tone / 2, 1);
        }
    }
}

// The general transform's own scale: 327.8 units a dB (20 dB apart reads 6556 apart, not the
// 6553 of the fixed transform's 327.67), clamped to 0..32767.
TEST_F(NarrowSpans, GeneralTransformHasItsOwnScaleAndClamps) {
    panel->setCheckValue("Check6", 1);
    panel->click("Option2");
    const auto levelOf = [this](double amplitude) {
        feed([amplitude] { return toneBuffer(100, amplitude); });
        passes(1);
        return st().Shown.levels[100];
    };
    EXPECT_NEAR(levelOf(20000) - levelOf(2000), 6556, 1);
    // With the Hann window's larger gain a full-scale tone reads above the top.
    panel->click("menuHahn");
    EXPECT_EQ(levelOf(32767), 32767);
    EXPECT_EQ(st().Shown.levels[400], 0);
}

}  // namespace
}  // namespace apptest

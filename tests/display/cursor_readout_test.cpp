#include <algorithm>
#include <cstdint>
#include <string>

#include "automation/error.h"
#include "core/main_window_fixture.h"

namespace apptest {
namespace {

using automation::Variant;
using velmora::dispid::chart::CrossHair;
using velmora::dispid::chart::Xmax;

// The window after start-up with a trace of its own: each point's level is its index x 64.
class CursorReadout : public MainWindowTest {
  protected:
    CursorReadout() {
        load();
        for (size_t x = 0; x < st().Shown.levels.size(); ++x)
            st().Shown.levels[x] = static_cast<int16_t>(x * 64);
    }

    // The chart raises CrossHair, as it does under a held left button when locked.
    void crossHair(int32_t offset) {
        const Variant args[] = {Variant::fromI4(offset)};
        window->context().events.fire("Corvane1", CrossHair, args);
    }

    std::string readout() const { return panel->captionOf("Label18"); }
};

struct SpanCase {
    const char* option;
    int32_t offset;
    int16_t level;
    const char* readout;
};

class SpanReadout : public CursorReadout, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(SpanReadout, ShowsFrequencyAndLevelOfTheColumn) {
    const SpanCase& c = GetParam();
    panel->select(c.option);
    st().SampleRate = 48000;
    panel->setCaptionOf("Label15", "24,456,897");
    st().Shown.levels[static_cast<size_t>(std::clamp(c.offset, 0, 511))] = c.level;

    crossHair(c.offset);

    EXPECT_EQ(readout(), c.readout);
}

// Integer products for the whole factors; 11953.1 and the narrow spans' rate / 1024 in double
// precision, rounded to whole hertz only for the text.
INSTANTIATE_TEST_SUITE_P(
    EverySpan, SpanReadout,
    ::testing::Values(SpanCase{"Option6", 256, 16383, "24,468,897 Hz  -50.00 dB"},
                      SpanCase{"Option6", -12, 0, "24,456,897 Hz  -100.00 dB"},
                      SpanCase{"Option6", 700, 16383, "24,480,850 Hz  -50.00 dB"},
                      SpanCase{"Option7", 3, 16383, "24,457,178 Hz  -50.00 dB"},
                      SpanCase{"Option8", 6, 16383, "24,458,022 Hz  -50.00 dB"},
                      SpanCase{"Option20", 100, 16383, "24,494,397 Hz  -50.00 dB"},
                      SpanCase{"Option19", 100, 16383, "24,531,897 Hz  -50.00 dB"},
                      SpanCase{"Option18", 100, 16383, "24,606,897 Hz  -50.00 dB"},
                      SpanCase{"Option17", 100, 16383, "24,756,897 Hz  -50.00 dB"},
                      SpanCase{"Option16", 100, 16383, "25,056,897 Hz  -50.00 dB"},
                      SpanCase{"Option15", 3, 16383, "24,492,756 Hz  -50.00 dB"},
                      SpanCase{"Option3", 511, 16383, "36,696,880 Hz  -50.00 dB"}));

TEST_F(CursorReadout, ReadsTheSampleRateOfTheCaptureBeforeTheFirstPass) {
    // A trace loaded from a file before any capture: the input has not set the rate yet.
    ASSERT_EQ(st().SampleRate, 0);
    panel->setCaptionOf("Label15", "7,000,000");
    crossHair(256);
    EXPECT_EQ(readout(), "7,012,000 Hz  -50.00 dB");
}

// A grown window's chart: each of the trace's points covers the columns it spans.
TEST_F(CursorReadout, AWiderChartReadsThePointUnderTheColumn) {
    panel->setCaptionOf("Label15", "7,000,000");
    st().SampleRate = 48000;
    chart.put(Xmax, Variant::fromI4(600));
    crossHair(590);  // point 503
    EXPECT_EQ(readout(), "7,023,578 Hz  -1.75 dB");
    chart.put(Xmax, Variant::fromI4(1024));
    crossHair(1023);  // point 511
    EXPECT_EQ(readout(), "7,023,953 Hz  -0.19 dB");
    crossHair(3);  // point 1
    EXPECT_EQ(readout(), "7,000,047 Hz  -99.80 dB");
}

TEST_F(CursorReadout, AFailingChartEndsTheHandlerWithAReport) {
    chart.onCall = [](const RecordingControl::Call& call) {
        if (call.id == Xmax)
            throw automation::AutomationError(438, "Object doesn't support this property");
    };
    crossHair(10);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Corvane1_CrossHair: error 438: Object doesn't support this property");
    EXPECT_EQ(readout(), "- - - ");
}

TEST_F(CursorReadout, OtherEventsAndControlsAreNotHandled) {
    const Variant args[] = {Variant::fromI4(10)};
    window->context().events.fire("Corvane1", velmora::dispid::chart::ChartChanged, args);
    window->context().events.fire("Nimbrel1", CrossHair, args);
    EXPECT_EQ(readout(), "- - - ");
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace apptest

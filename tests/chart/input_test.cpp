/*
 * Feeds the chart with data through Chart and ChartEx and with mouse input through onMouse, then
 * reads the effect back from the chart's state, the pixels of its layers and window, and what the
 * site recorded. ChartDataTest fixes a scale on which the row of the last point gives the plotted
 * value, so one state field shows how an argument was converted. MouseTest starts with one plotted
 * block and an empty event list, because its tests compare the window before and after a gesture
 * and check the events raised in between.
 */
#include <limits>

#include "chart_fixture.h"

namespace charttest {
namespace {

using automation::LeftButton;
using automation::MouseAction;
using automation::MouseEvent;
using automation::RightButton;
using automation::ShiftModifier;

// Channel 0 on rows 130 - 2 v of a 512 x 261 chart, so that lastY tells the plotted value.
class ChartDataTest : public ChartTest {
  protected:
    // At height 261 the centre row is 130, and a half range of 65 spreads over those 130 rows, two
    // rows to a unit: value 9 lands on row 130 - 18 = 112.
    void SetUp() override {
        show(512, 261);
        setRange(0, 65);
    }
    static int rowOf(int value) { return 130 - 2 * value; }
};

TEST_F(ChartDataTest, AcceptedScalars) {
    struct Case {
        Variant data;
        int plotted;
    };
    // Integers and reals alike end as the low 16 bits of the truncated value: 70000 - 65536 =
    // 4464, 65537.5 becomes 65537 and then 1, and -1234.9 becomes -1234, not -1235. lastY is not
    // limited to the window: 4464 gives row -8798.
    const Case cases[] = {
        {Variant::fromI2(-7), -7},         {Variant::fromI4(70000), 4464},
        {Variant::fromI4(-1), -1},         {Variant::fromR8(1234.9), 1234},
        {Variant::fromR8(-1234.9), -1234}, {Variant::fromR4(65537.5f), 1},
        {Variant::fromR8(1e300), 0},  // a multiple of 65536: its low 16 bits are 0
    };
    for (const Case& c : cases) {
        chart.call(dispid::kChart, {c.data});
        EXPECT_EQ(state().lastY[0], rowOf(c.plotted)) << c.plotted;
    }
    int16_t value = 21;
    chart.call(dispid::kChart, {Variant::refI2(&value)});
    EXPECT_EQ(state().lastY[0], rowOf(21));
}

TEST_F(ChartDataTest, ArraysGiveChannelsAndFrames) {
    std::vector<int16_t> frames(512, 0);
    frames[511] = 9;
    plot(frames);
    EXPECT_EQ(state().lastY[0], rowOf(9));

    // 3 x 512: element (c, k) is sample c of frame k.
    setRange(2, 65);
    // The channel index runs fastest, so sample c of frame k sits at 3 k + c. Index 10 * 3 + 2 is
    // channel 2 in frame 10, which the last expectation finds in column 10 on row 130 - 60 = 70.
    std::vector<int16_t> samples(3 * 512, 0);
    samples[10 * 3 + 2] = 30;
    samples[511 * 3 + 2] = 11;
    samples[511 * 3 + 1] = 12;
    chart.call(dispid::kChart, {array2d(3, samples)});
    EXPECT_EQ(state().lastY[2], rowOf(11));
    // Integer division makes 12 * 130 / 32768 zero, so on this scale the sample lies on the centre
    // row.
    EXPECT_EQ(state().lastY[1], 130 - 12 * 130 / 32768);  // channel 1 on its default range
    EXPECT_TRUE(contains(rowsOf(traceLayer(), 10, 0x000080), rowOf(30)));
}

TEST_F(ChartDataTest, RefusedFormsChangeNothing) {
    // A known block comes first, so that a form wrongly accepted has a picture to change. Refusal
    // is silent: an exception from call would fail the test.
    plot(std::vector<int16_t>(512, 3));
    const raster::Bitmap traces = traceLayer();
    const raster::Bitmap shown = window();
    const int16_t phase = state().phase;
    const int32_t lastY = state().lastY[0];

    // Each array breaks one rule: 32-bit elements, three dimensions, or a second dimension of
    // length 0. byRef is a one-dimensional array marked as a reference.
    const int32_t longs[] = {1, 2, 3};
    automation::SafeArray longArray(automation::VarType::I4, {{3, 0}});
    std::copy(std::begin(longs), std::end(longs), longArray.i4());
    automation::SafeArray cube(automation::VarType::I2, {{2, 0}, {2, 0}, {2, 0}});
    automation::SafeArray hollow(automation::VarType::I2, {{3, 0}, {0, 0}});
    Variant byRef = array1d({1, 2, 3});
    byRef.setByRef(true);

    const Variant refused[] = {
        Variant(),
        Variant::null(),
        Variant::fromString("1234"),
        Variant::fromBool(true),
        Variant::fromR8(std::numeric_limits<double>::quiet_NaN()),
        Variant::fromR8(std::numeric_limits<double>::infinity()),
        Variant::fromArray(std::move(longArray)),
        Variant::fromArray(std::move(cube)),
        Variant::fromArray(std::move(hollow)),
        byRef,
    };
    for (const Variant& data : refused) {
        chart.call(dispid::kChart, {data});
    }
    EXPECT_TRUE(samepixels(traceLayer(), traces));
    EXPECT_TRUE(samepixels(window(), shown));
    EXPECT_EQ(state().phase, phase);
    EXPECT_EQ(state().lastY[0], lastY);
}

TEST_F(ChartDataTest, NegativeStepRepeatsFramesForChartOnly) {
    put(dispid::kScrollMode, Variant::fromBool(false));
    // Step -3 draws each frame three columns wide, so 100 frames advance the sweep by 300 columns.
    put(dispid::kStep, Variant::fromI2(-3));
    std::vector<int16_t> frames(100, 0);
    frames[99] = 5;
    plot(frames);
    EXPECT_EQ(state().scopePos, 300);
    EXPECT_EQ(state().lastY[0], rowOf(5));
    // Frame 0 fills columns 0 .. 2, frame 99 columns 297 .. 299.
    EXPECT_TRUE(contains(rowsOf(traceLayer(), 298, 0xFF0000), rowOf(5)));

    // Assigning ScrollMode again restarts the sweep at column 0; otherwise it would go on from
    // 300. ChartEx then moves one column per frame although Step is still -3, hence 100.
    put(dispid::kScrollMode, Variant::fromBool(false));
    chart.call(dispid::kChartEx,
               {Variant::refI2(frames.data()), Variant::fromI2(1), Variant::fromI2(100)});
    EXPECT_EQ(state().scopePos, 100);
}

TEST_F(ChartDataTest, ChartExTakesFramesOfChannels) {
    setRange(1, 65);
    std::vector<int16_t> buffer(2 * 20, 0);
    buffer[19 * 2 + 1] = 17;  // sample 1 of frame 19
    // The arguments are the buffer, the channels per frame and the frame count. The reference is a
    // bare pointer without a length, so the two counts must match the 2 * 20 samples allocated.
    chart.call(dispid::kChartEx,
               {Variant::refI2(buffer.data()), Variant::fromI2(2), Variant::fromI2(20)});
    EXPECT_EQ(state().lastY[1], rowOf(17));

    const raster::Bitmap traces = traceLayer();
    // Zero channels, zero frames and a first argument that is no reference are ignored without an
    // error.
    chart.call(dispid::kChartEx,
               {Variant::refI2(buffer.data()), Variant::fromI2(0), Variant::fromI2(20)});
    chart.call(dispid::kChartEx,
               {Variant::refI2(buffer.data()), Variant::fromI2(2), Variant::fromI2(0)});
    chart.call(dispid::kChartEx, {Variant::fromI2(0), Variant::fromI2(2), Variant::fromI2(20)});
    EXPECT_TRUE(samepixels(traceLayer(), traces));
}

TEST_F(ChartDataTest, CopyToClipboardTakesTheWindowAsShown) {
    plot(std::vector<int16_t>(512, 20));
    // The press puts the drag indicator on the window, so the copy has to contain it too.
    chart.onMouse({MouseAction::Press, LeftButton, LeftButton, 0, 100, 100});
    chart.call(dispid::kCopyToClipboard);
    ASSERT_TRUE(site.clipboard.has_value());
    EXPECT_TRUE(samepixels(*site.clipboard, window()));

    // Without a clipboard the call still has to return without an exception, and that is also all
    // that is asked of EvenSpacing.
    site.clipboardAvailable = false;
    chart.call(dispid::kCopyToClipboard);
    chart.call(dispid::kEvenSpacing);
}

// The mouse on the program's chart: channel 0 at 0 .. 32767, one channel at a time.
class MouseTest : public ChartTest {
  protected:
    // The range 0 .. 32767 gives channel 0 a centre and a half range of 16383, from which the sums
    // in the tests start. The events are cleared last, so that none from the setup are counted.
    void SetUp() override {
        show(512, 261);
        put(dispid::kGroupSetting, Variant::fromBool(false));
        putAt(dispid::kYmin, 0, Variant::fromI4(0));
        putAt(dispid::kYmax, 0, Variant::fromI4(32767));
        plot(std::vector<int16_t>(512, 16000));
        site.events.clear();
    }

    // A press or double-click reports its own button as held, a release reports none. The tests
    // send moves with button 0, so the chart has to remember from the press that a drag is under
    // way.
    void mouse(MouseAction action, unsigned button, int x, int y, unsigned modifiers = 0,
               int wheel = 0) {
        const unsigned held = action == MouseAction::Release ? 0 : button;
        chart.onMouse({action, button, held, modifiers, x, y, wheel});
    }
    // Needs at least one recorded event, since back() on an empty list is undefined. The two
    // arguments are the new Ymin and Ymax.
    std::pair<int32_t, int32_t> lastChartChanged() const {
        const auto& event = site.events.back();
        EXPECT_EQ(event.id, dispid::kChartChangedEvent);
        return {event.args.at(0).i4(), event.args.at(1).i4()};
    }
};

TEST_F(MouseTest, DragShiftsTheActiveChannel) {
    const raster::Bitmap shown = window();
    mouse(MouseAction::Press, LeftButton, 100, 50);
    EXPECT_TRUE(site.captured);
    EXPECT_FALSE(samepixels(window(), shown));  // the indicator
    mouse(MouseAction::Move, 0, 100, 58);
    mouse(MouseAction::Move, 0, 100, 63);
    // Moves raise no event; the new range is reported once, on release.
    EXPECT_TRUE(site.events.empty());
    mouse(MouseAction::Release, LeftButton, 100, 63);
    EXPECT_FALSE(site.captured);
    // The range has moved by now, yet the old picture is back: what is already plotted is not
    // redrawn on the new scale.
    EXPECT_TRUE(samepixels(window(), shown));

    ASSERT_EQ(site.events.size(), 1u);
    // 13 rows down out of 130 at a half range of 16383 give 13 * 16383 / 130 = 1638. The centre
    // goes from 16383 to 18021, and 18021 -+ 16383 is the expected pair.
    EXPECT_EQ(lastChartChanged(), std::make_pair(1638, 34404));
    EXPECT_EQ(getAt(dispid::kYmin, 0).i4(), 1638);
    EXPECT_EQ(getAt(dispid::kYmax, 0).i4(), 34404);
    EXPECT_EQ(getAt(dispid::kYmax, 1).i4(), 32768);  // only the active channel moves
}

TEST_F(MouseTest, DragCentreIsLimited) {
    put(dispid::kGroupSetting, Variant::fromBool(true));
    mouse(MouseAction::Press, LeftButton, 10, 0);
    // 100000 rows would move the centre by about 12.6 million, so it stops at 262144 while the
    // half range stays. With GroupSetting on, channel 15 ends at the same limit.
    mouse(MouseAction::Release, LeftButton, 10, 100000);
    EXPECT_EQ(state().center[0], 262144);
    EXPECT_EQ(lastChartChanged(), std::make_pair(262144 - 16383, 262144 + 16383));
    EXPECT_EQ(state().center[15], 262144);
}

// The indicator's arithmetic once overflowed 32 bits for a press near the int limits (the
// captured mouse reports positions far outside the window).
TEST_F(MouseTest, DragAtTheIntLimitsLeavesTheWindowAsItWas) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const raster::Bitmap shown = window();
    // Each entry is a press and the point it is dragged to; together they reach both limits on
    // both axes.
    const std::pair<int, int> presses[][2] = {
        {{kMax, 50}, {kMax, 60}},
        {{kMin, 50}, {kMin, kMin}},
        {{20, kMax}, {kMin, kMax - 3}},
        {{kMax - 5, kMin}, {kMax, kMax}},
    };
    for (const auto& [press, move] : presses) {
        mouse(MouseAction::Press, LeftButton, press.first, press.second);
        mouse(MouseAction::Move, 0, move.first, move.second);
        mouse(MouseAction::Release, LeftButton, move.first, move.second);
        EXPECT_TRUE(samepixels(window(), shown)) << press.first << "," << press.second;
    }
}

TEST_F(MouseTest, DoubleClicksAndWheelRescale) {
    // Half of 16383 is 8191, and about the centre 16383 that is 8192 .. 24574.
    mouse(MouseAction::DoubleClick, RightButton, 10, 10);
    EXPECT_EQ(lastChartChanged(), std::make_pair(8192, 24574));

    // Doubling does not quite undo the halving: 2 * 8191 = 16382, one less than at the start.
    mouse(MouseAction::DoubleClick, LeftButton, 10, 10);
    EXPECT_EQ(state().halfRange[0], 16382);

    // Shift with the left button alone returns the channel to its default range.
    mouse(MouseAction::DoubleClick, LeftButton, 10, 10, ShiftModifier);
    EXPECT_EQ(lastChartChanged(), std::make_pair(-32768, 32768));

    // Shift with Ctrl, or with another button held, zooms instead.
    chart.onMouse(
        {MouseAction::DoubleClick, LeftButton, LeftButton | RightButton, ShiftModifier, 10, 10});
    EXPECT_EQ(state().halfRange[0], 65536);
    mouse(MouseAction::DoubleClick, RightButton, 10, 10,
          ShiftModifier | automation::ControlModifier);
    EXPECT_EQ(state().halfRange[0], 32768);

    // Halving a half range of 20 gives 10, raised to 16.
    setRange(0, 20);
    mouse(MouseAction::Wheel, 0, 10, 10, 0, 120);
    EXPECT_EQ(lastChartChanged(), std::make_pair(-16, 16));
    // Turning back doubles the raised 16, not the 20 set before, so a wheel step at the limit
    // cannot be undone by its opposite.
    mouse(MouseAction::Wheel, 0, 10, 10, 0, -120);
    EXPECT_EQ(lastChartChanged(), std::make_pair(-32, 32));
}

TEST_F(MouseTest, GroupRescaling) {
    put(dispid::kGroupSetting, Variant::fromBool(true));
    putAt(dispid::kYmax, 3, Variant::fromI4(1000));  // channel 3: half range 16884
    // Channels 1 and 15 still have the default half range 32768 about centre 0, so doubling gives
    // a Ymax of 65536, while channel 3 doubles its own 16884.
    mouse(MouseAction::DoubleClick, LeftButton, 10, 10);
    for (int channel : {1, 15}) {
        EXPECT_EQ(getAt(dispid::kYmax, channel).i4(), 65536) << channel;
    }
    EXPECT_EQ(state().halfRange[3], 2 * 16884);

    // A right double-click halves the active channel only, but recomputes all sixteen.
    mouse(MouseAction::DoubleClick, RightButton, 10, 10);
    // Channel 0 went from 16383 to 32766 and back, while channel 1 keeps its doubled value.
    EXPECT_EQ(state().halfRange[0], 16383);
    EXPECT_EQ(state().halfRange[1], 65536);
}

TEST_F(MouseTest, LockedMouseIsACursor) {
    put(dispid::kLock, Variant::fromBool(true));
    const raster::Bitmap shown = window();
    mouse(MouseAction::Press, LeftButton, 100, 40);
    // The cursor inverts the pixels of its column, so it shows at row 200 although the mouse is at
    // row 40.
    EXPECT_EQ(window().pixel(100, 200), shown.pixel(100, 200) ^ 0xFFFFFF);
    mouse(MouseAction::Move, 0, 120, 40);
    // A position left of the window is reported unclamped, as -5.
    mouse(MouseAction::Move, 0, -5, 40);
    mouse(MouseAction::Move, 0, 150, 40);
    mouse(MouseAction::Release, LeftButton, 150, 40);
    EXPECT_TRUE(samepixels(window(), shown));

    std::vector<int32_t> offsets;
    for (const auto& event : site.events) {
        EXPECT_EQ(event.id, dispid::kCrossHairEvent);
        offsets.push_back(event.args.at(0).i4());
    }
    // The press and each of the three moves raise one event; the release takes the line away
    // without one.
    EXPECT_EQ(offsets, (std::vector<int32_t>{100, 120, -5, 150}));

    // Double-clicks and the wheel change nothing.
    mouse(MouseAction::DoubleClick, LeftButton, 10, 10);
    mouse(MouseAction::Wheel, 0, 10, 10, 0, 120);
    EXPECT_EQ(site.events.size(), 4u);
    EXPECT_EQ(state().halfRange[0], 16383);
}

}  // namespace
}  // namespace charttest

#include <numeric>

#include "chart_fixture.h"

namespace charttest {
namespace {

// Full redraws: the grid, the centre line, the text and the auxiliary cross-hair.
class RedrawTest : public ChartTest {};

TEST_F(RedrawTest, HundredthsOfAPixelGridOnTheProgramsChart) {
    show(512, 261);
    put(dispid::kGridSpacingX, Variant::fromI2(-2130));
    put(dispid::kGridSpacingY, Variant::fromI2(-2580));

    // Row 3 is no grid row: its grey pixels are the vertical grid (column 0 is the frame).
    std::vector<int> columns = columnsOf(window(), 3, kGrey);
    columns.erase(columns.begin());
    EXPECT_EQ(columns,
              (std::vector<int>{21,  42,  63,  85,  106, 127, 149, 170, 191, 213, 234, 255,
                                276, 298, 319, 340, 362, 383, 404, 426, 447, 468, 489, 511}));

    // Column 3 is no grid column: its grey pixels are the frame's top row, the horizontal grid
    // and the centre line.
    EXPECT_EQ(rowsOf(window(), 3, kGrey),
              (std::vector<int>{0, 1, 26, 52, 78, 104, 130, 155, 181, 207, 233, 259}));
}

TEST_F(RedrawTest, PixelGridAndCentreLine) {
    show(50, 31);
    put(dispid::kGridSpacingX, Variant::fromI2(10));
    put(dispid::kGridSpacingY, Variant::fromI2(10));
    std::vector<int> columns = columnsOf(window(), 3, kGrey);
    EXPECT_EQ(columns, (std::vector<int>{0, 10, 20, 30, 40}));
    EXPECT_EQ(rowsOf(window(), 3, kGrey), (std::vector<int>{0, 5, 15, 25}));

    // Solid centre line from column 1 to 48; dotted: odd columns only.
    std::vector<int> solid = columnsOf(window(), 15, kGrey);
    EXPECT_EQ(solid.size(), 49u);  // column 0 (frame) and 1..48
    put(dispid::kSolidBaseLine, Variant::fromBool(false));
    std::vector<int> dotted = columnsOf(window(), 15, kGrey);
    EXPECT_EQ(dotted.front(), 0);
    EXPECT_EQ(dotted[1], 1);
    EXPECT_EQ(dotted[2], 3);
    EXPECT_EQ(dotted.back(), 47);
}

TEST_F(RedrawTest, TextAndAuxiliaryCrossHairLiveOnTheOverlay) {
    show(200, 100);
    put(dispid::kPText, Variant::fromI4(kRed));
    put(dispid::kChartText, Variant::fromString("Hz"));
    chart.call(dispid::kSetTextPos, {Variant::fromI2(60), Variant::fromI2(30)});
    const auto redIn = [&](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += overlayLayer().pixel(x, y) == kRed;
            }
        }
        return count;
    };
    EXPECT_GT(redIn(60, 30, 100, 60), 0);
    EXPECT_EQ(redIn(0, 0, 200, 100), redIn(60, 30, 100, 60));

    // A negative coordinate keeps its value.
    chart.call(dispid::kSetTextPos, {Variant::fromI2(-1), Variant::fromI2(40)});
    EXPECT_EQ(state().captionX, 60);
    EXPECT_EQ(state().captionY, 40);
    EXPECT_EQ(redIn(60, 30, 100, 40), 0);

    put(dispid::kChartText, Variant::fromString(""));
    const raster::Bitmap shown = window();
    chart.call(dispid::kAuxCrossHair, {Variant::fromI2(0), Variant::fromI2(50)});
    EXPECT_EQ(columnsOf(overlayLayer(), 50, kRed).size(), 199u);  // columns 0 .. 198
    EXPECT_EQ(rowsOf(overlayLayer(), 0, kRed).size(), 100u);
    EXPECT_TRUE(samepixels(window(), shown));  // it reaches the window with the next plot
    plot({0});
    EXPECT_EQ(window().pixel(100, 50), kRed);

    chart.call(dispid::kAuxCrossHair, {Variant::fromI2(0), Variant::fromI2(0)});
    EXPECT_TRUE(columnsOf(overlayLayer(), 50, kRed).empty());
}

// Plotting: the grid is made white so that the window shows the trace layer as it is.
class PlotTest : public ChartTest {
  protected:
    void SetUp() override {
        put(dispid::kPGrid, Variant::fromI4(kWhite));
        put(dispid::kShowLegend, Variant::fromBool(false));
    }

    // Channel 0 on rows halfHeight - v.
    void unitScale(int halfHeight) { setRange(0, halfHeight); }
};

TEST_F(PlotTest, ScrollModeFullBlockThenHundredFrames) {
    show(512, 261);
    unitScale(130);
    std::vector<int16_t> frames(512);
    for (int k = 0; k < 512; ++k) {
        frames[k] = static_cast<int16_t>(100 - k % 200);  // row 30 + k % 200
    }
    plot(frames);
    for (int column : {0, 10, 150, 300, 510}) {
        EXPECT_TRUE(contains(rowsOf(window(), column, kBlue), 30 + column % 200)) << column;
    }

    plot(std::vector<int16_t>(100, 0));  // row 130
    for (int column : {0, 10, 150, 300, 410}) {
        EXPECT_TRUE(contains(rowsOf(window(), column, kBlue), 30 + (column + 100) % 200)) << column;
    }
    // Joined to the previous last point, which moved to column 411.
    EXPECT_TRUE(contains(rowsOf(window(), 411, kBlue), 30 + 511 % 200));
    for (int column : {413, 450, 510}) {
        EXPECT_EQ(rowsOf(window(), column, kBlue), std::vector<int>{130}) << column;
    }
}

TEST_F(PlotTest, DecimationCountsFramesAcrossBlocks) {
    show(40, 41);
    unitScale(20);
    put(dispid::kStep, Variant::fromI2(4));
    put(dispid::kScrollMode, Variant::fromBool(true));  // a full redraw: Phase 1
    ASSERT_EQ(state().phase, 1);

    std::vector<int16_t> frames(10);
    std::iota(frames.begin(), frames.end(), int16_t{-5});  // frame k on row 25 - k
    plot(frames);
    EXPECT_EQ(state().phase, 3);
    EXPECT_EQ(state().lastY[0], 25 - 4);  // frames 0 and 4
    plot(frames);
    EXPECT_EQ(state().phase, 1);
    EXPECT_EQ(state().lastY[0], 25 - 8);  // frames 0, 4 and 8

    put(dispid::kStep, Variant::fromI2(3));
    put(dispid::kScrollMode, Variant::fromBool(true));
    const raster::Bitmap before = traceLayer();
    plot({1});
    plot({2});
    EXPECT_TRUE(samepixels(traceLayer(), before));
    EXPECT_EQ(state().phase, 3);
    plot({3});
    EXPECT_EQ(state().phase, 1);
    EXPECT_EQ(state().lastY[0], 20 - 3);
}

TEST_F(PlotTest, FullBlockWithAPendingPhaseStaysInsideTheBlock) {
    // Phase 4 of 4 and 37 frames on a 10-column chart: 10 points are due, but the block holds
    // only 37 frames; the points are frames 0, 4, ... 36.
    show(10, 41);
    unitScale(20);
    put(dispid::kStep, Variant::fromI2(4));
    ASSERT_EQ(state().phase, 4);
    std::vector<int16_t> frames(37, 0);
    frames[36] = 7;
    plot(frames);
    EXPECT_EQ(state().lastY[0], 20 - 7);
}

TEST_F(PlotTest, ScopeModeWrapsAtTheRightEdge) {
    show(512, 261);
    unitScale(130);
    put(dispid::kScrollMode, Variant::fromBool(false));
    plot(std::vector<int16_t>(500, 50));  // row 80
    EXPECT_EQ(state().scopePos, 500);
    plot(std::vector<int16_t>(20, -50));  // row 180
    EXPECT_EQ(state().scopePos, 8);

    for (int column : {502, 510, 1, 5}) {
        EXPECT_EQ(rowsOf(window(), column, kBlue), std::vector<int>{180}) << column;
    }
    EXPECT_TRUE(rowsOf(window(), 511, kBlue).empty());  // the pen jumps to column 0
    EXPECT_EQ(rowsOf(window(), 100, kBlue), std::vector<int>{80});
    EXPECT_EQ(rowsOf(window(), 8, kNavy).size(), 261u);  // the erase bar
}

TEST_F(PlotTest, ScopeSweepsFadeOrAccumulate) {
    show(64, 41);
    unitScale(20);
    put(dispid::kScrollMode, Variant::fromBool(false));
    put(dispid::kShowEraseBar, Variant::fromBool(false));
    struct Case {
        bool sum;
        int16_t persist;
        raster::Color oldTrace;
    };
    const Case cases[] = {{false, 0, kWhite},
                          {true, 0, kBlue},
                          {true, 256, kBlue},  // alpha 0: nothing fades
                          {true, 128, 0xFF8080}};
    for (const Case& c : cases) {
        put(dispid::kSumWaveforms, Variant::fromBool(c.sum));
        put(dispid::kPersist, Variant::fromI2(c.persist));
        put(dispid::kScrollMode, Variant::fromBool(false));
        plot(std::vector<int16_t>(64, 10));   // row 10
        plot(std::vector<int16_t>(64, -10));  // row 30
        EXPECT_EQ(window().pixel(20, 10), c.oldTrace) << c.persist;
        EXPECT_EQ(window().pixel(20, 30), kBlue) << c.persist;
    }
}

TEST_F(PlotTest, DigitalTraceLevels) {
    show(512, 261);
    put(dispid::kChannel, Variant::fromI2(0));
    put(dispid::kDigitalMask, Variant::fromI2(1));
    std::vector<int16_t> frames(512, 2);
    std::fill(frames.begin(), frames.begin() + 256, 3);
    plot(frames);
    EXPECT_EQ(rowsOf(window(), 100, kBlue), std::vector<int>{43});
    EXPECT_EQ(rowsOf(window(), 400, kBlue), std::vector<int>{218});
}

TEST_F(PlotTest, ChannelSelection) {
    show(64, 41);
    unitScale(20);
    put(dispid::kGroupSetting, Variant::fromBool(false));
    put(dispid::kActiveChannel, Variant::fromI2(2));
    setRange(1, 20);
    setRange(2, 40);                       // channel 2 on a scale of its own: rows 20 - v / 2
    const raster::Color green = 0x008080;  // PLine(1)
    const raster::Color navy = 0x000080;   // PLine(2)
    std::vector<int16_t> frames;
    for (int k = 0; k < 64; ++k) {
        frames.insert(frames.end(), {4, 8, 12});
    }

    // Single channel: channel 2's samples in channel 0's pen and range.
    put(dispid::kChannel, Variant::fromI2(2));
    chart.call(dispid::kChart, {array2d(3, frames)});
    EXPECT_EQ(rowsOf(window(), 30, kBlue), std::vector<int>{20 - 12});
    EXPECT_TRUE(rowsOf(window(), 30, green).empty());
    EXPECT_TRUE(rowsOf(window(), 30, navy).empty());

    // All channels of the mask, each on its own range, channel 2 last.
    put(dispid::kChannel, Variant::fromI2(3));  // too large for three channels
    put(dispid::kChannelMask, Variant::fromI4(6));
    chart.call(dispid::kChart, {array2d(3, frames)});
    EXPECT_TRUE(rowsOf(window(), 30, kBlue).empty());
    EXPECT_EQ(rowsOf(window(), 30, green), std::vector<int>{20 - 8});
    EXPECT_EQ(rowsOf(window(), 30, navy), std::vector<int>{20 - 12 / 2});

    // The higher channel covers the lower one.
    std::vector<int16_t> same(3 * 64, 5);
    setRange(2, 20);
    chart.call(dispid::kChart, {array2d(3, same)});
    EXPECT_EQ(rowsOf(window(), 30, navy), std::vector<int>{15});
    EXPECT_TRUE(rowsOf(window(), 30, green).empty());
}

TEST_F(PlotTest, DoubleActiveTracePens) {
    show(64, 41);
    setRange(0, 20);
    setRange(1, 20);
    put(dispid::kDoubleActiveTrace, Variant::fromBool(true));
    put(dispid::kActiveChannel, Variant::fromI2(1));
    put(dispid::kPenSize, Variant::fromI2(2));
    std::vector<int16_t> frames;
    for (int k = 0; k < 64; ++k) {
        frames.insert(frames.end(), {10, -10});
    }
    chart.call(dispid::kChart, {array2d(2, frames)});
    EXPECT_EQ(rowsOf(window(), 30, 0xFF4040).size(), 2u);  // channel 0 lightened, width 2
    EXPECT_EQ(rowsOf(window(), 30, 0x008080).size(), 4u);  // channel 1 twice as wide
}

TEST_F(PlotTest, Legends) {
    show(64, 41);
    setRange(0, 20);
    setRange(1, 20);
    put(dispid::kShowLegend, Variant::fromBool(true));
    std::vector<int16_t> frames(2 * 64, -15);  // both traces near the bottom
    chart.call(dispid::kChart, {array2d(2, frames)});
    EXPECT_EQ(columnsOf(traceLayer(), 1, kBlue), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(rowsOf(traceLayer(), 2, 0x008080), (std::vector<int>{4, 5, 6, 35}));

    put(dispid::kBaseLineLegend, Variant::fromBool(true));
    putAt(dispid::kBaseLine, 1, Variant::fromI4(10));  // row 10 on channel 1's scale
    chart.call(dispid::kChart, {array2d(2, frames)});
    EXPECT_EQ(columnsOf(traceLayer(), 10, 0x008080), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(columnsOf(traceLayer(), 9, 0x008080), (std::vector<int>{0, 1}));
    EXPECT_EQ(columnsOf(traceLayer(), 11, 0x008080), (std::vector<int>{0, 1}));
}

TEST_F(PlotTest, EventMarks) {
    show(40, 21);
    setRange(0, 1000);  // small samples near the centre row 10
    put(dispid::kMarkWdqEvent, Variant::fromBool(true));
    std::vector<int16_t> frames(40, 0);
    frames[15] = 3;  // mark up to row 0
    frames[25] = 2;  // mark down to the bottom
    plot(frames);
    EXPECT_EQ(rowsOf(window(), 15, kBlue).size(), 11u);  // rows 0 .. 10
    EXPECT_EQ(rowsOf(window(), 25, kBlue).size(), 11u);  // rows 10 .. 20

    // ChartEx draws marks only in scope mode.
    chart.call(dispid::kChartEx,
               {Variant::refI2(frames.data()), Variant::fromI2(1), Variant::fromI2(40)});
    EXPECT_EQ(rowsOf(window(), 15, kBlue), std::vector<int>{10});
    put(dispid::kScrollMode, Variant::fromBool(false));
    chart.call(dispid::kChartEx,
               {Variant::refI2(frames.data()), Variant::fromI2(1), Variant::fromI2(40)});
    EXPECT_EQ(rowsOf(window(), 16, kBlue).size(), 11u);  // the column after the point
}

TEST_F(PlotTest, CompositionDarkensTracesUnderTheGrid) {
    show(40, 21);
    put(dispid::kPGrid, Variant::fromI4(kGrey));
    setRange(0, 1000);
    site.invalidated.clear();
    plot(std::vector<int16_t>(40, 0));  // along the centre line
    ASSERT_EQ(site.invalidated.size(), 1u);
    EXPECT_EQ(site.invalidated[0].right, 40);
    EXPECT_EQ(window().pixel(20, 10), kBlue & kGrey);
    EXPECT_EQ(window().pixel(20, 10), state().pGrid & kBlue);
}

TEST_F(PlotTest, PlotsKeepOffTheWindowWhileDragging) {
    show(40, 21);
    plot(std::vector<int16_t>(40, 0));
    chart.onMouse(
        {automation::MouseAction::Press, automation::LeftButton, automation::LeftButton, 0, 20, 5});
    const raster::Bitmap shown = window();
    const raster::Bitmap traces = traceLayer();
    plot(std::vector<int16_t>(40, 20000));
    EXPECT_TRUE(samepixels(window(), shown));
    EXPECT_FALSE(samepixels(traceLayer(), traces));

    chart.onMouse({automation::MouseAction::Release, automation::LeftButton, 0, 0, 20, 5});
    plot(std::vector<int16_t>(40, 20000));
    EXPECT_TRUE(samepixels(window(), chart.view().screenLayer()));
}

TEST_F(PlotTest, NothingIsDrawnBeforeTheFirstSize) {
    plot(std::vector<int16_t>(10, 0));
    EXPECT_TRUE(window().isNull());
    EXPECT_EQ(state().phase, 1);
}

TEST_F(PlotTest, PaintShowsTheComposedPictureAgain) {
    show(40, 41);
    plot(std::vector<int16_t>(40, 0));
    site.window().fill(0);
    chart.onPaint({0, 0, 40, 20});
    EXPECT_EQ(window().pixel(10, 19), chart.view().screenLayer().pixel(10, 19));
    EXPECT_EQ(window().pixel(10, 20), 0u);
    EXPECT_EQ(rowsOf(window(), 10, kBlue), std::vector<int>{});
    chart.onPaint({0, 0, 40, 41});
    EXPECT_TRUE(samepixels(window(), chart.view().screenLayer()));
}

TEST_F(PlotTest, AClientBelowTwoPixelsStillWorks) {
    show(1, 1);
    EXPECT_EQ(get(dispid::kXmax).i4(), 2);
    plot({0, 1, 2});
    put(dispid::kScrollMode, Variant::fromBool(false));
    plot({0, 1, 2});
    chart.call(dispid::kCopyToClipboard);
    ASSERT_TRUE(site.clipboard.has_value());
    EXPECT_EQ(site.clipboard->width(), 2);
}

}  // namespace
}  // namespace charttest

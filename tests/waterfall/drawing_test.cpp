/*
 * Draws lines of values through the control and compares the resulting window pixels with small
 * pictures written as one digit per pixel, the digit being the level. Most tests open a picture of
 * a few pixels, choose grey levels, chart type and direction, and then draw two or more lines,
 * since the shift of the older picture matters as much as the new line. Flat lines, relief, bars
 * and joined levels each have their own geometry. The later tests cover the layers behind the
 * window: freezing during a drag, repainting, clearing and resizing.
 */
#include <gtest/gtest.h>

#include "waterfall_fixture.h"

namespace nimbrel::testing {
namespace {

using Picture = std::vector<std::string>;

TEST_F(WaterfallTest, FlatLinesInEachDirection) {
    struct Case {
        int direction;
        Picture expected;
    };
    // Line 1 has the levels 1 2 3 4 5, line 2 the levels 6 7; the uncovered row or column
    // keeps its former pixels where line 2 is too short to cover it.
    const Case cases[] = {
        {nbT2B, {"6734", "1234", "0000"}},    {nbB2T, {"0000", "1234", "6734"}},
        {nbR2L, {"0016", "0027", "0033"}},    {nbSlope, {"0000", "0123", "6734"}},
        {nbNSlope, {"6734", "0123", "0000"}}, {7, {"0000", "0000", "0000"}},
        {-1, {"0000", "0000", "0000"}},
    };
    open(4, 3);
    greyLevels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // Putting the direction clears the picture, so no case sees the lines of the one before.
        // For 7 and -1 the picture then stays empty, because flat lines are not drawn in unknown
        // directions.
        put(dispid::kChartDirection, c.direction);
        chartLevels({1, 2, 3, 4, 5});
        chartLevels({6, 7});
        EXPECT_EQ(windowLevels(), c.expected);
    }
}

// The relief stands on row 8, the number of grey levels, and level k lies in row 8 - k. A value of
// 3 therefore fills rows 5 to 7 with 3 2 1. The profile remembers how high each column already
// reaches, and a new line draws only the levels above it.
TEST_F(WaterfallTest, ReliefFromTheTopHidesWhatLiesBelowEarlierLines) {
    open(4, 10);
    greyLevels();
    put(dispid::kChartType, nb3D);
    put(dispid::kChartDirection, nbT2B);
    chartLevels({3, 0, 5, 1});
    EXPECT_EQ(windowLevels(), (Picture{"0000", "0000", "0000", "0050", "0040", "3030", "2020",
                                       "1011", "0000", "0000"}));
    // The picture moves down and every profile entry sinks by one: 2 0 4 0. Column 2 (level 4,
    // profile 4) draws nothing; column 0 only its new top.
    chartLevels({3, 2, 4, 6});
    EXPECT_EQ(windowLevels(), (Picture{"0000", "0000", "0006", "0005", "0054", "3043", "3232",
                                       "2121", "1011", "0000"}));
    // Each entry is the larger of the sunken profile and the new level. Entry 4 lies beyond the
    // four columns and stays 0.
    const auto profile = control.picture().profile();
    EXPECT_EQ(std::vector<int16_t>(profile.begin(), profile.begin() + 5),
              (std::vector<int16_t>{3, 2, 4, 6, 0}));
}

TEST_F(WaterfallTest, SlantedReliefShiftsTheProfileAndClearsColumnZero) {
    open(4, 10);
    greyLevels();
    put(dispid::kChartType, nb3D);
    put(dispid::kChartDirection, nbNSlope);
    chartLevels({3, 0, 5, 1});
    // Moved right and down, the profile becomes 0 2 0 4; column 0 is cleared over the depth.
    chartLevels({3, 2, 4, 6});
    // Column 1 has level 2 and profile 2, so it draws nothing and shows the 3 2 1 that came from
    // column 0. Column 3 has profile 4 and adds only the levels 6 and 5.
    EXPECT_EQ(windowLevels(), (Picture{"0000", "0000", "0006", "0005", "0045", "3034", "2323",
                                       "1212", "0101", "0000"}));
}

TEST_F(WaterfallTest, ReliefOfLevelsAboveTheDepthIsClipped) {
    // 200 levels of 163 values: 32767 is level 201, above the relief's base row 200.
    open(3, 210);
    // The step is 32768 / 200 = 163, and 32767 / 163 = 201.
    put(dispid::kColorDepth, 200);
    put(dispid::kChartType, nb3D);
    const ColorTable& table = control.state().colorTable();
    for (int direction : {nbT2B, nbNSlope}) {
        SCOPED_TRACE(direction);
        put(dispid::kChartDirection, direction);
        control.call(dispid::kChart, {lineOf({32767, 32767, 32767})});
        // Level 201 would fall in row 200 - 201 = -1 and is left out, so row 0 shows level 200.
        // The profile still stores the unclipped 201.
        EXPECT_EQ(site.window().pixel(2, 0), table[200]);
        EXPECT_EQ(site.window().pixel(2, 199), table[1]);
        EXPECT_EQ(control.picture().profile()[2], 201);
    }
}

TEST_F(WaterfallTest, ReliefCoversAControlWiderThanTheProfile) {
    open(600, 12);
    greyLevels();
    put(dispid::kChartType, nb3D);
    put(dispid::kChartDirection, nbT2B);
    const auto column = [&](int x) {
        std::string levels;
        for (const std::string& row : windowLevels())
            levels += row[x];
        return levels;
    };
    // The third line has level 2, and the profile has sunk from 3 to 2, so it must draw nothing. A
    // column that ignored the profile would draw 2 1 in rows 6 and 7, which is why the far columns
    // are compared with column 100.
    for (const std::vector<int>& line :
         {std::vector<int>(600, 3), std::vector<int>(600, 3), std::vector<int>(600, 2)}) {
        chartLevels(line);
        EXPECT_EQ(column(599), column(100));
        EXPECT_EQ(column(513), column(100));
    }
    // The two older tops are in rows 6 and 7, one shift apart, followed by the 2 1 of the first
    // line.
    EXPECT_EQ(column(599), "000000332100");
}

// Here level k lies k rows above the bottom edge, whatever the depth, and there is no profile: a
// bar overwrites what the upward shift left in its column.
TEST_F(WaterfallTest, BarsRiseFromTheBottomEdge) {
    open(4, 5);
    greyLevels();
    put(dispid::kChartType, nb3D);
    put(dispid::kChartDirection, nbB2T);
    chartLevels({3, 0, 5, 1});
    EXPECT_EQ(windowLevels(), (Picture{"0050", "0040", "3030", "2020", "1011"}));
    chartLevels({1, 2, 7, 0});
    // The 7 is cut at the top edge and shows 5 4 3 2 1. The 0 in column 3 draws nothing, so the
    // old bottom pixel stays in row 4 while its shifted copy appears in row 3.
    EXPECT_EQ(windowLevels(), (Picture{"0050", "3040", "2030", "1221", "1111"}));
}

TEST_F(WaterfallTest, SlopedBarsMoveRightAndUp) {
    struct Case {
        int direction;
        Picture expected;
    };
    // After bars 2 1 3 (rows "000", "003", "202", "111") and bars 1 0 0. Only nbSlope clears
    // column 0 before drawing; direction 5 moves two rows up.
    const Case cases[] = {
        {nbSlope, {"000", "020", "011", "111"}},
        {5, {"020", "011", "202", "111"}},
        {-1, {"000", "020", "211", "111"}},
    };
    open(3, 4);
    greyLevels();
    put(dispid::kChartType, nb3D);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        put(dispid::kChartDirection, c.direction);
        chartLevels({2, 1, 3});
        chartLevels({1, 0, 0});
        // With -1 the picture moves as for nbSlope, but the 2 in row 2 of column 0 survives.
        // Direction 5 leaves both lower rows as they were, since nothing is moved into them.
        EXPECT_EQ(windowLevels(), c.expected);
    }
}

TEST_F(WaterfallTest, OtherChartTypesJoinTheLevelsOfNeighbouringColumns) {
    open(5, 6);
    greyLevels();
    put(dispid::kChartType, 2);
    // unused
    put(dispid::kChartDirection, nbB2T);
    // Background pixels are written with entry 0; making it level 7's grey shows them.
    control.putIndexed(dispid::kColorScale, Variant::fromI4(0),
                       Variant::fromI4(rgb(224, 224, 224)));
    chartLevels({2, 4, 4, 1, 3});
    // The 7s appear only below the joined trace. The pixels above it are not written and keep the
    // 0 from the clear. Column 3 falls from level 4 to level 1 and so shows all four levels.
    EXPECT_EQ(windowLevels(), (Picture{"00000", "00000", "00440", "03730", "22722", "77711"}));
}

TEST_F(WaterfallTest, TheProgramsConfiguration) {
    automation::loadBag(control, programsBag());
    open(512, 177);
    const ColorTable& table = control.state().colorTable();

    // Level edges with 64 levels of 512 values each.
    control.call(dispid::kChart, {lineOf({32767, 511, 512, -5})});
    EXPECT_EQ(site.window().pixel(0, 0), table[63]);
    EXPECT_EQ(site.window().pixel(1, 0), table[0]);
    EXPECT_EQ(site.window().pixel(2, 0), table[1]);
    EXPECT_EQ(site.window().pixel(3, 0), table[0]);
    EXPECT_EQ(table[63], rgb(247, 8, 0));

    // 178 lines of 512 values: the newest is row 0, each older one a row further down, and the
    // first has left the picture.
    const auto valuesOf = [](int line) {
        std::vector<int16_t> values(512);
        for (int i = 0; i < 512; ++i)
            values[i] = static_cast<int16_t>((i + line) % 64 * 512);
        return values;
    };
    for (int line = 1; line <= 178; ++line)
        control.call(dispid::kChart, {lineOf(valuesOf(line))});
    // Counting the mismatches gives one failure message instead of up to 90624.
    int wrong = 0;
    for (int y = 0; y < 177; ++y)
        for (int x = 0; x < 512; ++x)
            wrong += site.window().pixel(x, y) != table[(x + 178 - y) % 64];
    EXPECT_EQ(wrong, 0);
}

TEST_F(WaterfallTest, RightToLeftDrawsOnlyWhatFitsTheHeight) {
    open(512, 177);
    put(dispid::kChartDirection, nbR2L);
    std::vector<int16_t> values(512);
    for (int i = 0; i < 512; ++i)
        values[i] = static_cast<int16_t>(i % 64 * 512);
    control.call(dispid::kChart, {lineOf(values)});
    const ColorTable& table = control.state().colorTable();
    for (int y = 0; y < 177; ++y) {
        // Value i goes to row i of the right column, so values from 177 on have no row. The level
        // is y % 64 because one level spans 512 values.
        ASSERT_EQ(site.window().pixel(511, y), table[y % 64]) << y;
        ASSERT_EQ(site.window().pixel(510, y), table[0]) << y;
    }
}

TEST_F(WaterfallTest, TopLevelOfThreeLevelsShowsTheUnbuiltEntry) {
    open(4, 2);
    put(dispid::kChartDirection, nbT2B);
    // Entry 3 keeps what the 64-level scale put there.
    const raster::Color kept = control.state().colorTable()[3];
    put(dispid::kColorDepth, 3);
    EXPECT_EQ(control.state().colorTable()[3], kept);
    // Three levels have the step 32768 / 3 = 10922. 21844 is exactly twice that and gives level 2,
    // 21843 gives level 1, and 32767 gives level 3, one past the highest built entry.
    control.call(dispid::kChart, {lineOf({32767, 21844, 21843})});
    EXPECT_EQ(site.window().pixel(0, 0), kept);
    EXPECT_EQ(site.window().pixel(1, 0), rgb(0, 0, 255));  // level 2
    EXPECT_EQ(site.window().pixel(2, 0), rgb(0, 255, 0));  // level 1
    control.putIndexed(dispid::kColorScale, Variant::fromI4(3), Variant::fromI4(0x00ABCDEF));
    control.call(dispid::kChart, {lineOf({32767})});
    EXPECT_EQ(site.window().pixel(0, 0), 0x00ABCDEFu);
}

TEST_F(WaterfallTest, LinesAreFrozenOnTheWindowWhileTheCrossHairIsDragged) {
    open(4, 3);
    greyLevels();
    put(dispid::kChartDirection, nbT2B);
    chartLevels({1, 1, 1, 1});
    const Picture beforeDrag = windowLevels();

    mouse(automation::MouseAction::Press, 1, 1);
    const Picture withCrossHair = windowLevels();
    chartLevels({2, 2, 2, 2});
    chartLevels({3, 3, 3, 3});
    EXPECT_EQ(windowLevels(), withCrossHair);
    mouse(automation::MouseAction::Release, 1, 1);
    EXPECT_EQ(windowLevels(), beforeDrag);
    // Until the next line a repaint shows the picture from before the drag as well.
    control.onPaint({0, 0, 4, 3});
    EXPECT_EQ(windowLevels(), beforeDrag);

    // The lines of levels 2 and 3 were drawn out of sight during the drag. The next line brings
    // them to the window, already shifted, and level 1 has left the three rows.
    chartLevels({4, 4, 4, 4});
    EXPECT_EQ(windowLevels(), (Picture{"4444", "3333", "2222"}));
}

TEST_F(WaterfallTest, PaintCopiesTheShownLayer) {
    open(4, 3);
    greyLevels();
    put(dispid::kChartDirection, nbT2B);
    chartLevels({1, 2, 3, 4});
    // The marker is no level's colour and reads as '?', so it shows which pixels the paint left
    // alone. The right and bottom edges of the rectangle are exclusive: only columns 1 and 2 of
    // row 0 are copied.
    site.window().fill(0x123456);
    control.onPaint({1, 0, 3, 1});
    EXPECT_EQ(windowLevels(), (Picture{"?23?", "????", "????"}));
}

TEST_F(WaterfallTest, ClearFillsWithTheLowestLevelsColour) {
    open(3, 2);
    put(dispid::kScalingMethod, nbWB);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(site.window().pixel(x, y), rgb(255, 255, 255));
    // Both layers are checked at their last pixel, because a later line or repaint would bring
    // back whatever a layer still held.
    EXPECT_EQ(control.picture().drawLayer().pixel(2, 1), rgb(255, 255, 255));
    EXPECT_EQ(control.picture().showLayer().pixel(2, 1), rgb(255, 255, 255));
}

TEST_F(WaterfallTest, SizeChangesRecreateAndClearThePicture) {
    EXPECT_EQ(control.get(dispid::kXmax).i4(), 1);
    control.call(dispid::kChart, {lineOf({1, 2, 3})});  // no layers yet: nothing happens
    EXPECT_TRUE(site.messages.empty());

    // A picture is at least two pixels wide and high, even in a smaller window.
    open(1, 1);
    EXPECT_EQ(control.picture().width(), 2);
    EXPECT_EQ(control.picture().height(), 2);
    open(6, 4);
    put(dispid::kChartDirection, nbT2B);
    control.call(dispid::kChart, {lineOf({32767})});
    control.onSize(0, 4);  // minimised: nothing changes
    EXPECT_EQ(control.picture().width(), 6);
    // Level 63 is still in the corner, which proves that the minimised size did not clear the
    // picture.
    EXPECT_NE(site.window().pixel(0, 0), control.state().colorTable()[0]);
    site.resize(7, 4);
    EXPECT_EQ(site.window().pixel(0, 0), control.state().colorTable()[0]);
    EXPECT_EQ(control.picture().drawLayer().width(), 7);
}

}  // namespace
}  // namespace nimbrel::testing

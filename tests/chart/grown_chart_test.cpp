// The program's chart at the sizes a grown window gives it: the grid keeps its divisions, a
// trace of one value a column reaches the last column, and the locked chart's cursor inverts
// and restores pixels anywhere in the larger window.
#include <cmath>

#include "chart_fixture.h"

namespace charttest {
namespace {

using automation::LeftButton;
using automation::MouseAction;

struct Size {
    int width;
    int height;
};

class GrownChartTest : public ChartTest, public ::testing::WithParamInterface<Size> {
  protected:
    // As the program sets it up at any size: 24 grid columns, ten grid rows from row 1 down,
    // channel 0 over 0 .. 32767.
    void SetUp() override {
        const auto [width, height] = GetParam();
        show(width, height);
        put(dispid::kGridSpacingX,
            Variant::fromI2(static_cast<int16_t>(-std::lround(2130.0 * width / 512))));
        put(dispid::kGridSpacingY, Variant::fromI2(static_cast<int16_t>(-(height / 2 - 1) * 20)));
        put(dispid::kGroupSetting, Variant::fromBool(false));
        putAt(dispid::kYmin, 0, Variant::fromI4(0));
        putAt(dispid::kYmax, 0, Variant::fromI4(32767));
    }
};

TEST_P(GrownChartTest, GridHasTheDivisionsOfTheFirstSize) {
    const auto [width, height] = GetParam();
    // Column 3 is no grid column: the frame's top row, ten divisions and the centre line.
    const std::vector<int> rows = rowsOf(window(), 3, kGrey);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[1], 1);
    EXPECT_EQ(rows.back(), 2 * (height / 2) - 1);
    EXPECT_EQ(rows[6], height / 2);
    // A row between grid rows: the frame's column and 24 grid columns, the last at the edge.
    std::vector<int> columns = columnsOf(window(), 3, kGrey);
    ASSERT_EQ(columns.size(), 25u);
    EXPECT_GE(columns.back(), width - 3);
}

TEST_P(GrownChartTest, TraceOfOneValueAColumnReachesTheLastColumn) {
    const auto [width, height] = GetParam();
    std::vector<int16_t> trace(static_cast<size_t>(width), 16000);
    trace.back() = 32767;  // the top
    plot(trace);
    // Row 0 is the frame's; the trace's top row is the next.
    EXPECT_TRUE(contains(rowsOf(window(), width - 1, kBlue), 1));
    EXPECT_FALSE(rowsOf(window(), width / 2, kBlue).empty());
}

TEST_P(GrownChartTest, LockedCursorInvertsAndRestoresAnywhere) {
    const auto [width, height] = GetParam();
    plot(std::vector<int16_t>(static_cast<size_t>(width), 16000));
    put(dispid::kLock, Variant::fromBool(true));
    const raster::Bitmap shown = window();
    const int far = width - 3;
    chart.onMouse({MouseAction::Press, LeftButton, LeftButton, 0, far, height - 5, 0});
    EXPECT_EQ(window().pixel(far, 2), shown.pixel(far, 2) ^ 0xFFFFFF);
    EXPECT_EQ(window().pixel(far, height - 2), shown.pixel(far, height - 2) ^ 0xFFFFFF);
    chart.onMouse({MouseAction::Release, LeftButton, 0, 0, far, height - 5, 0});
    EXPECT_TRUE(samepixels(window(), shown));
    EXPECT_EQ(site.events.back().args.at(0).i4(), far);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GrownChartTest, ::testing::Values(Size{1024, 522}, Size{1320, 603}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace charttest

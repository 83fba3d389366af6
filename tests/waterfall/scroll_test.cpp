// A flat line moves the window's picture by a row and tells the host so, which then shows only
// the new row; every other way of drawing shows the whole picture again.
#include "waterfall_fixture.h"

namespace nimbrel::testing {
namespace {

using automation::MouseAction;

class ScrollTest : public WaterfallTest {
  protected:
    void SetUp() override {
        automation::loadBag(control, programsBag());
        open(64, 20);
    }
    void line(int16_t value) { control.call(dispid::kChart, {lineOf({value, value, value})}); }
    bool lastShownIs(const raster::Rect& r) const {
        const raster::Rect& last = site.invalidated.back();
        return last.left == r.left && last.top == r.top && last.right == r.right &&
               last.bottom == r.bottom;
    }
};

TEST_F(ScrollTest, FlatLinesMoveThePictureAndShowOneRow) {
    struct Case {
        int16_t direction;
        int dy;
        int row;
    };
    for (const Case c : {Case{nbT2B, 1, 0}, Case{nbB2T, -1, 19}}) {
        put(dispid::kChartDirection, c.direction);
        site.scrolls.clear();
        line(20000);
        line(30000);
        ASSERT_EQ(site.scrolls.size(), 2u) << c.direction;
        EXPECT_EQ(site.scrolls.back().dy, c.dy);
        EXPECT_EQ(site.scrolls.back().dx, 0);
        EXPECT_EQ(site.scrolls.back().rect.bottom, 20);
        EXPECT_TRUE(lastShownIs({0, c.row, 64, c.row + 1})) << c.direction;
        // The window holds what a whole copy would give.
        const ColorTable& table = control.state().colorTable();
        EXPECT_EQ(site.window().pixel(1, c.row), table[30000 / 512]);
        EXPECT_EQ(site.window().pixel(1, c.row + c.dy), table[20000 / 512]);
    }
}

TEST_F(ScrollTest, OtherDrawingShowsTheWholePicture) {
    // The first line after a cross-hair drag, then the slanted and the relief modes.
    line(20000);
    mouse(MouseAction::Press, 10, 10);
    line(25000);
    mouse(MouseAction::Release, 10, 10);
    site.scrolls.clear();
    line(30000);
    EXPECT_TRUE(site.scrolls.empty());
    EXPECT_TRUE(lastShownIs({0, 0, 64, 20}));
    const ColorTable& table = control.state().colorTable();
    EXPECT_EQ(site.window().pixel(1, 0), table[30000 / 512]);
    EXPECT_EQ(site.window().pixel(1, 1), table[25000 / 512]);

    put(dispid::kChartDirection, nbSlope);
    line(30000);
    put(dispid::kChartDirection, nbT2B);
    put(dispid::kChartType, nb3D);
    line(30000);
    EXPECT_TRUE(site.scrolls.empty());
    EXPECT_TRUE(lastShownIs({0, 0, 64, 20}));
}

// The picture moves by rows without moving its pixels in memory: after more lines than it has
// rows, in either direction, the window, the show layer and a repaint of part of the window
// hold what moving every pixel would. A line narrower than the picture leaves the rest of its
// row as the row the move uncovered held.
TEST_F(ScrollTest, ManyFlatLinesReadTheSameEverywhere) {
    struct Case {
        int16_t direction;
        std::vector<std::string> picture;
    };
    for (const Case& c : {Case{nbT2B, {"664111", "544111", "444111", "321111"}},
                          Case{nbB2T, {"321111", "444111", "544111", "664111"}}}) {
        open(6, 4);
        greyLevels();
        put(dispid::kChartDirection, c.direction);
        for (const std::vector<int>& levels : std::vector<std::vector<int>>{
                 {1, 1, 1, 1, 1, 1}, {2, 2}, {3}, {4, 4, 4}, {5}, {6, 6}}) {
            chartLevels(levels);
        }
        EXPECT_EQ(windowLevels(), c.picture) << c.direction;
        site.window().fill(rgb(1, 2, 3));
        control.onPaint({0, 1, 6, 4});
        const std::vector<std::string> repainted = windowLevels();
        EXPECT_EQ(repainted[0], "??????") << c.direction;
        EXPECT_EQ(std::vector(repainted.begin() + 1, repainted.end()),
                  std::vector(c.picture.begin() + 1, c.picture.end()))
            << c.direction;
        EXPECT_EQ(levels(control.picture().showLayer()), c.picture) << c.direction;
        // Drawn on after its rows were put back in order, the picture goes on from there.
        chartLevels({7});
        EXPECT_EQ(windowLevels()[c.direction == nbT2B ? 0 : 3], "764111") << c.direction;
    }
}

}  // namespace
}  // namespace nimbrel::testing

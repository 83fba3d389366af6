// The program's waterfall at the sizes a grown window gives it: a line of one value a column
// fills every column, older lines move down, and the cross-hair inverts and restores pixels
// anywhere in the larger picture.
#include "waterfall_fixture.h"

namespace nimbrel::testing {
namespace {

using automation::MouseAction;

class GrownWaterfallTest : public WaterfallTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        automation::loadBag(control, programsBag());
        open(GetParam(), 177);
    }
};

TEST_P(GrownWaterfallTest, LinesFillEveryColumn) {
    const int width = GetParam();
    const ColorTable& table = control.state().colorTable();
    std::vector<int16_t> first(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        first[static_cast<size_t>(x)] = static_cast<int16_t>(x % 64 * 512);
    control.call(dispid::kChart, {lineOf(first)});
    control.call(dispid::kChart, {lineOf(std::vector<int16_t>(static_cast<size_t>(width), 0))});
    int wrong = 0;
    for (int x = 0; x < width; ++x) {
        wrong += site.window().pixel(x, 0) != table[0];
        wrong += site.window().pixel(x, 1) != table[x % 64];
    }
    EXPECT_EQ(wrong, 0);
}

TEST_P(GrownWaterfallTest, CrossHairInvertsAndRestoresAnywhere) {
    const int width = GetParam();
    control.call(dispid::kChart, {lineOf(std::vector<int16_t>(static_cast<size_t>(width), 9000))});
    const raster::Bitmap shown = site.window();
    const int far = width - 2;
    mouse(MouseAction::Press, far, 170);
    EXPECT_EQ(site.window().pixel(far, 3), shown.pixel(far, 3) ^ 0xFFFFFF);
    EXPECT_EQ(site.window().pixel(5, 170), shown.pixel(5, 170) ^ 0xFFFFFF);
    mouse(MouseAction::Release, far, 170);
    int changed = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            changed += site.window().pixel(x, y) != shown.pixel(x, y);
    EXPECT_EQ(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, GrownWaterfallTest, ::testing::Values(1024, 1320));

}  // namespace
}  // namespace nimbrel::testing

/*
 * Calls the control's methods and sends it mouse actions, then checks what reaches the site:
 * message boxes, clipboard, about box, events, mouse capture and window pixels. The common set-up
 * gives an 8 by 6 picture with grey levels, drawn from the top. A bitmap copied before an action
 * is the reference, and the pixels that differ afterwards show either that nothing was drawn or
 * exactly where the cross-hair lies. The last test instead creates the control through its
 * library.
 */
#include <gtest/gtest.h>

#include "automation/loader.h"
#include "waterfall_fixture.h"

namespace nimbrel::testing {
namespace {

using automation::MouseAction;
using automation::MouseEvent;

class MethodsTest : public WaterfallTest {
  protected:
    void SetUp() override {
        open(8, 6);
        greyLevels();
        put(dispid::kChartDirection, nbT2B);
    }
    // Collects the positions of all events so far, oldest first. An event with another id is
    // reported as a failure but still has its arguments read.
    std::vector<std::pair<int, int>> crossHairs() const {
        std::vector<std::pair<int, int>> positions;
        for (const auto& event : site.events) {
            EXPECT_EQ(event.id, dispid::kCrossHair);
            positions.emplace_back(event.args.at(0).i2(), event.args.at(1).i2());
        }
        return positions;
    }
    // The window pixels that differ from a picture taken before.
    std::vector<std::pair<int, int>> changedSince(const raster::Bitmap& before) const {
        // Positions come out row by row from the top. Expected lists must be built in that order,
        // or both lists sorted as the slanted test does.
        std::vector<std::pair<int, int>> changed;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                if (site.window_.pixel(x, y) != before.pixel(x, y))
                    changed.emplace_back(x, y);
        return changed;
    }
};

TEST_F(MethodsTest, ChartRefusesUnusableDataWithAMessage) {
    chartLevels({1, 2, 3});
    const raster::Bitmap before = site.window();
    automation::SafeArray twoDimensional(automation::VarType::I2, {{2, 0}, {3, 0}});
    automation::SafeArray longs(automation::VarType::I4, {{3, 0}});
    const struct {
        Variant data;
        const char* message;
    } cases[] = {
        {Variant::fromI2(5), "1"},
        {Variant(), "1"},
        {Variant::fromArray(longs), "1"},
        {Variant::fromArray(twoDimensional), "2"},
        {lineOf({}), "3"},
    };
    for (const auto& c : cases) {
        // Messages add up in the site, so they are cleared to make the count of one hold for each
        // case.
        site.messages.clear();
        control.call(dispid::kChart, {c.data});
        ASSERT_EQ(site.messages.size(), 1u);
        EXPECT_EQ(site.messages[0].text, c.message);
        EXPECT_EQ(site.messages[0].title, "Nimbrel");
        EXPECT_TRUE(changedSince(before).empty());
    }
}

// ChartNow takes the number of buffer values to draw, from 1 to 1024. Counts outside that range
// draw nothing and raise no error, and neither do the writes to indexes 1024 and -1.
TEST_F(MethodsTest, ChartNowDrawsTheDataBuffer) {
    for (int i = 0; i < 4; ++i)
        control.putIndexed(dispid::kData, Variant::fromI4(i), Variant::fromI2(valueOfLevel(i + 1)));
    control.putIndexed(dispid::kData, Variant::fromI4(1024), Variant::fromI2(5));
    control.putIndexed(dispid::kData, Variant::fromI4(-1), Variant::fromI2(5));
    const raster::Bitmap before = site.window();
    control.call(dispid::kChartNow, {Variant::fromI2(0)});
    control.call(dispid::kChartNow, {Variant::fromI2(1025)});
    control.call(dispid::kChartNow, {Variant::fromI2(-1)});
    EXPECT_TRUE(changedSince(before).empty());

    control.call(dispid::kChartNow, {Variant::fromI2(3)});
    EXPECT_EQ(windowLevels()[0], "12300000");
    control.call(dispid::kChartNow, {Variant::fromI2(1024)});
    // The fourth value was already in the buffer but the count of 3 held it back. Buffer entries
    // that were never set draw as level 0.
    EXPECT_EQ(windowLevels()[0], "12340000");
    EXPECT_EQ(windowLevels()[1], "12300000");
}

TEST_F(MethodsTest, CopyAboutAndPropertyPage) {
    chartLevels({1, 2, 3});
    control.call(dispid::kCopy2Clipboard);
    ASSERT_TRUE(site.clipboard.has_value());
    EXPECT_EQ(levels(*site.clipboard), windowLevels());

    // The copy is what the window shows, cross-hair included.
    mouse(MouseAction::Press, 2, 2);
    control.call(dispid::kCopy2Clipboard);
    EXPECT_EQ(levels(*site.clipboard), windowLevels());
    // Row 2 is black before the press. Inverted it is white, which is not among the grey levels,
    // so it reads as '?'.
    EXPECT_EQ(levels(*site.clipboard)[2][0], '?');

    control.call(dispid::kAboutBox);
    ASSERT_EQ(site.aboutBoxes.size(), 1u);
    EXPECT_EQ(site.aboutBoxes[0].title, "About Nimbrel Control");
    EXPECT_EQ(site.aboutBoxes[0].line, "Nimbrel Control, Version 1.0");
    EXPECT_EQ(site.aboutBoxes[0].button, "OK");
    EXPECT_EQ(control.propertyPage().title, "General");
    EXPECT_FALSE(control.propertyPage().staticText.empty());
}

TEST_F(MethodsTest, AClickRaisesThreeCrossHairEventsAndRestoresThePicture) {
    chartLevels({1, 2, 3, 4, 5, 6, 7, 1});
    const raster::Bitmap before = site.window();
    mouse(MouseAction::Press, 3, 2);
    EXPECT_TRUE(site.captured);
    // Row 2 and column 3 are inverted; where they cross the pixel is inverted twice.
    std::vector<std::pair<int, int>> expected;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x == 3) != (y == 2))
                expected.emplace_back(x, y);
    EXPECT_EQ(changedSince(before), expected);
    EXPECT_EQ(site.window().pixel(0, 2), before.pixel(0, 2) ^ 0xFFFFFFu);

    mouse(MouseAction::Release, 3, 2);
    EXPECT_FALSE(site.captured);
    EXPECT_TRUE(changedSince(before).empty());
    // Press and release each report the position, and the release adds a last event with -32768
    // for both coordinates to mark the end of the drag.
    EXPECT_EQ(crossHairs(), (std::vector<std::pair<int, int>>{{3, 2}, {3, 2}, {-32768, -32768}}));
}

TEST_F(MethodsTest, DragPositionsAreClampedToThePicture) {
    const raster::Bitmap before = site.window();
    mouse(MouseAction::Move, 1, 1);  // no drag yet: nothing
    mouse(MouseAction::Press, 20, -3);
    mouse(MouseAction::Move, -5, 100);
    mouse(MouseAction::Move, 2, 3);
    mouse(MouseAction::Release, 9, 9);
    mouse(MouseAction::Release, 1, 1);  // no drag any more: nothing
    // The limits are the width 8 and the height 6 themselves, one past the last pixel. A line at
    // such a position falls outside the picture, and the picture must still be restored at the
    // end.
    EXPECT_EQ(crossHairs(),
              (std::vector<std::pair<int, int>>{{8, 0}, {0, 6}, {2, 3}, {8, 6}, {-32768, -32768}}));
    EXPECT_TRUE(changedSince(before).empty());
}

// The slanted line passes through the pressed point (2, 1) and moves one column per row: to the
// right going up for nbSlope, to the right going down for nbNSlope. For nbSlope it leaves the
// picture after (0, 3), so rows 4 and 5 have no pixel of it.
TEST_F(MethodsTest, SlopedDirectionsSlantTheCrossHair) {
    const struct {
        int direction;
        std::vector<std::pair<int, int>> track;  // the slanted line's pixels off row 1
    } cases[] = {
        {nbSlope, {{3, 0}, {1, 2}, {0, 3}}},
        {nbNSlope, {{1, 0}, {3, 2}, {4, 3}, {5, 4}, {6, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        put(dispid::kChartDirection, c.direction);
        const raster::Bitmap before = site.window();
        mouse(MouseAction::Press, 2, 1);
        std::vector<std::pair<int, int>> expected = c.track;
        // Column 2 is left out because both lines cross there and the double inversion restores
        // the pixel.
        for (int x = 0; x < 8; ++x)
            if (x != 2)
                expected.emplace_back(x, 1);
        std::vector<std::pair<int, int>> changed = changedSince(before);
        std::sort(expected.begin(), expected.end());
        std::sort(changed.begin(), changed.end());
        EXPECT_EQ(changed, expected);
        mouse(MouseAction::Release, 2, 1);
        EXPECT_TRUE(changedSince(before).empty());
    }
}

TEST(NimbrelModule, CreatesOnlyTheWaterfall) {
    // Locals are destroyed in reverse order, so the control goes before the site it uses and the
    // library it came from. Keep the library declared first.
    automation::ControlLibrary library(NIMBREL_LIBRARY_PATH);
    testsupport::FakeSite site;
    automation::ControlPtr control = library.create(kProgId, site);
    site.attach(control.get());
    site.resize(4, 2);
    control->put(dispid::kChartDirection, Variant::fromI2(nbT2B));
    control->call(dispid::kChart, {lineOf({32767})});
    // The new control has 64 levels on the red-green-blue scale, where the top value is level 63.
    EXPECT_EQ(site.window().pixel(0, 0), rgb(0, 8, 247));
    EXPECT_THROW(library.create("CORVANE.CorvaneCtrl.1", site), automation::LoadError);
}

}  // namespace
}  // namespace nimbrel::testing

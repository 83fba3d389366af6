/*
 * Puts, reads, stores and loads the control's properties and checks the effect on the state, the
 * colour table and the picture. Each test starts with an unconfigured control in an 8 by 6 window.
 * Drawing properties are checked through a picture that was visibly changed before the put, so a
 * clear can be told from no action. The storage tests pass the state through a stream or a
 * property bag, often into a second control, and include values and lengths that a put could not
 * produce.
 */
#include <gtest/gtest.h>

#include "automation/error.h"
#include "waterfall_fixture.h"

namespace nimbrel::testing {
namespace {

using automation::AutomationError;
using automation::InvokeKind;

class PropertiesTest : public WaterfallTest {
  protected:
    void SetUp() override { open(8, 6); }

    // Puts a line on the picture so that a clear can be seen.
    void drawSomething() {
        chartLevels({7, 7, 7, 7, 7, 7, 7, 7});
        // The marker goes straight to the window. It is needed because flat lines draw nothing in
        // directions such as 7 or -2, and the window would then look cleared before the put.
        site.window().setPixel(0, 0, 0x123456);
    }
    // A clear must reset two things: every window pixel to entry 0 and every profile entry to 0. A
    // profile left standing would hide parts of the next relief.
    bool pictureIsCleared() {
        const raster::Color background = control.state().colorTable()[0];
        for (int y = 0; y < site.window().height(); ++y)
            for (int x = 0; x < site.window().width(); ++x)
                if (site.window().pixel(x, y) != background)
                    return false;
        for (int16_t top : control.picture().profile())
            if (top != 0)
                return false;
        return true;
    }
    // The property returns a signed number; the cast brings a colour such as 0xFFFFFFFF back from
    // -1.
    raster::Color colorScale(int index) {
        return static_cast<raster::Color>(
            control.get(dispid::kColorScale, {Variant::fromI4(index)}).i4());
    }
};

TEST_F(PropertiesTest, DefaultsOfANewControl) {
    EXPECT_EQ(getI2(dispid::kScalingMethod), nbRGB);
    EXPECT_EQ(getI2(dispid::kChartDirection), nbSlope);
    EXPECT_EQ(getI2(dispid::kChartType), nb2D);
    EXPECT_EQ(getI2(dispid::kColorDepth), 64);
    EXPECT_EQ(control.get(dispid::kXmax).i4(), 8);
    EXPECT_EQ(colorScale(0), rgb(255, 0, 0));
    // Entry 64 is the first one past the 64 levels and has not been set.
    EXPECT_EQ(colorScale(64), 0u);
    EXPECT_FALSE(control.isModified());
}

TEST_F(PropertiesTest, EveryDrawingPropertyClearsThePictureAndMarksTheState) {
    struct Case {
        automation::DispId id;
        int value;
        int16_t stored;
    };
    // The three kinds of property treat odd values differently: a scale is clamped to nbRGB or
    // nbR, a direction or type is stored as it is, and a depth outside the range is dropped in
    // favour of the current one. The depth of 256 comes last because the two cases before it
    // expect 64 to be kept.
    const Case cases[] = {
        {dispid::kScalingMethod, -3, nbRGB}, {dispid::kScalingMethod, 9, nbR},
        {dispid::kScalingMethod, 3, nbWB},   {dispid::kChartDirection, 7, 7},
        {dispid::kChartDirection, -2, -2},   {dispid::kChartType, 5, 5},
        {dispid::kColorDepth, 0, 64},        {dispid::kColorDepth, 300, 64},
        {dispid::kColorDepth, 256, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dispid " << c.id << " = " << c.value);
        drawSomething();
        control.setModified(false);
        put(c.id, c.value);
        EXPECT_EQ(getI2(c.id), c.stored);
        EXPECT_TRUE(pictureIsCleared());
        EXPECT_TRUE(control.isModified());
    }
}

TEST_F(PropertiesTest, RejectedDepthStillRebuildsTheScale) {
    control.putIndexed(dispid::kColorScale, Variant::fromI4(5), Variant::fromI4(0x00ABCDEF));
    EXPECT_EQ(colorScale(5), 0x00ABCDEFu);
    put(dispid::kColorDepth, 0);
    EXPECT_EQ(getI2(dispid::kColorDepth), 64);
    // Level 5 of the first part gives 255 * 5 / 32 = 39 rounded down, so the entry set by hand has
    // been overwritten.
    EXPECT_EQ(colorScale(5), rgb(255 - 39, 39, 0));
}

TEST_F(PropertiesTest, ColorScaleEntries) {
    EXPECT_EQ(colorScale(300), 0u);
    EXPECT_EQ(colorScale(-1), 0u);
    // Index 256 is the last valid entry. Beyond it, and below 0, reads give 0 and writes are
    // ignored without an error.
    control.putIndexed(dispid::kColorScale, Variant::fromI4(256), Variant::fromI4(0x00FF00FF));
    EXPECT_EQ(colorScale(256), 0x00FF00FFu);
    control.putIndexed(dispid::kColorScale, Variant::fromI4(300), Variant::fromI4(0x00FF00FF));
    EXPECT_EQ(colorScale(300), 0u);
    // A colour may come as any number up to 0xFFFFFFFF.
    control.putIndexed(dispid::kColorScale, Variant::fromI4(7), Variant::fromR8(4294967295.0));
    EXPECT_EQ(colorScale(7), 0xFFFFFFFFu);
    EXPECT_THROW(
        control.putIndexed(dispid::kColorScale, Variant::fromI4(7), Variant::fromR8(4294967296.0)),
        AutomationError);

    // A scale assignment overwrites the entry again; the picture is not redrawn by the entry.
    drawSomething();
    control.putIndexed(dispid::kColorScale, Variant::fromI4(5), Variant::fromI4(0x00123456));
    EXPECT_EQ(site.window().pixel(0, 0), 0x123456u);
    put(dispid::kScalingMethod, nbBW);
    // With 64 levels the grey step is 4, so level 5 has grey 20.
    EXPECT_EQ(colorScale(5), rgb(20, 20, 20));
}

TEST_F(PropertiesTest, XmaxResizesWithinItsRange) {
    drawSomething();
    put(dispid::kXmax, 11);
    EXPECT_EQ(site.window().width(), 11);
    EXPECT_EQ(site.window().height(), 6);
    EXPECT_EQ(control.get(dispid::kXmax).i4(), 11);
    EXPECT_TRUE(pictureIsCleared());

    // The accepted widths run from 11 to 2999. A width outside them keeps both the old width and
    // the picture, unlike a rejected depth, which still clears.
    for (int ignored : {10, 3000, -5}) {
        drawSomething();
        put(dispid::kXmax, ignored);
        EXPECT_EQ(control.get(dispid::kXmax).i4(), 11);
        EXPECT_FALSE(pictureIsCleared());
    }
    // The same width starts the picture again too.
    put(dispid::kXmax, 11);
    EXPECT_TRUE(pictureIsCleared());
    put(dispid::kXmax, 2999);
    EXPECT_EQ(site.window().width(), 2999);
}

TEST_F(PropertiesTest, DispatchErrors) {
    // Returns 0 when the call raises nothing, so a missing error shows up as a wrong number.
    // Exceptions of other types pass through and fail the test.
    const auto number = [](auto&& call) {
        try {
            call();
        } catch (const AutomationError& e) {
            return e.number();
        }
        return 0;
    };
    // 438 covers unknown members and members used in a way they do not support, such as reading
    // the write-only data or calling a property. 450 stands for missing arguments, 6 for a number
    // too large for 16 bits, and 13 for text that is not a number.
    EXPECT_EQ(number([&] { control.get(dispid::kData, {Variant::fromI4(0)}); }), 438);
    EXPECT_EQ(number([&] { control.get(99); }), 438);
    EXPECT_EQ(number([&] { control.call(dispid::kScalingMethod); }), 438);
    EXPECT_EQ(number([&] { control.put(dispid::kChart, Variant::fromI2(1)); }), 438);
    EXPECT_EQ(number([&] { control.call(dispid::kChartNow); }), 450);
    EXPECT_EQ(number([&] { control.get(dispid::kColorScale); }), 450);
    EXPECT_EQ(number([&] { control.put(dispid::kColorDepth, Variant::fromI4(70000)); }), 6);
    EXPECT_EQ(number([&] { control.put(dispid::kChartType, Variant::fromString("x")); }), 13);
}

TEST_F(PropertiesTest, StoredStreamHoldsTheFourShortsAfterTheFrameworkPart) {
    put(dispid::kScalingMethod, nbBGR);
    put(dispid::kColorDepth, 200);
    put(dispid::kChartType, nb3D);
    put(dispid::kChartDirection, nbNSlope);
    const std::vector<uint8_t> bytes = automation::saveStream(control, {13547, 4683});
    // The framework part takes 16 bytes and the four shorts take 8.
    ASSERT_EQ(bytes.size(), 24u);
    const std::vector<uint8_t> items(bytes.begin() + 16, bytes.end());
    // The order is scale, depth, chart type, direction, each with its low byte first.
    EXPECT_EQ(items, (std::vector<uint8_t>{1, 0, 200, 0, 1, 0, 4, 0}));

    testsupport::FakeSite otherSite;
    NimbrelControl other(otherSite);
    const auto extent = automation::loadStream(other, bytes);
    ASSERT_TRUE(extent.has_value());
    EXPECT_EQ(extent->cx, 13547);
    EXPECT_EQ(other.state().scalingMethod(), nbBGR);
    EXPECT_EQ(other.state().colorDepth(), 200);
    EXPECT_EQ(other.state().chartType(), nb3D);
    EXPECT_EQ(other.state().chartDirection(), nbNSlope);
    // The second control began with the default scale, so equal tables show that loading rebuilds
    // the colours. The comparison includes the entries above the depth of 200.
    EXPECT_EQ(other.state().colorTable(), control.state().colorTable());
}

TEST_F(PropertiesTest, NamedValuesAndTheProgramsConfiguration) {
    automation::loadBag(control, programsBag());
    EXPECT_EQ(control.state().scalingMethod(), nbBGR);
    EXPECT_EQ(colorScale(0), rgb(0, 0, 255));
    EXPECT_EQ(colorScale(63), rgb(247, 8, 0));
    EXPECT_EQ(control.state().chartDirection(), nbT2B);

    const automation::PropertyBag saved = automation::saveBag(control, {13547, 4683});
    EXPECT_EQ(saved.read("Scale")->toI4(), 1);
    // The depth is stored under the name "Ymax".
    EXPECT_EQ(saved.read("Ymax")->toI4(), 64);
    EXPECT_EQ(saved.read("ChartType")->toI4(), 0);
    EXPECT_EQ(saved.read("ChartDir")->toI4(), 3);
}

TEST_F(PropertiesTest, LoadedDepthOutsideTheRangeKeepsTheControlsDepth) {
    for (int16_t depth : {0, -5, 257, 32767}) {
        SCOPED_TRACE(depth);
        automation::PropertyBag bag;
        bag.write("Ymax", Variant::fromI2(depth));
        bag.write("Scale", Variant::fromI2(9));
        testsupport::FakeSite otherSite;
        NimbrelControl other(otherSite);
        // The control gets its window before the bag is loaded, so the load has to work on an
        // existing picture.
        otherSite.attach(&other);
        otherSite.resize(4, 4);
        automation::loadBag(other, bag);
        EXPECT_EQ(other.state().colorDepth(), 64);
        // An unchecked stored scale stays as it is and draws the red-green-blue colours.
        EXPECT_EQ(other.state().scalingMethod(), 9);
        EXPECT_EQ(other.state().colorTable()[0], rgb(255, 0, 0));
        other.call(dispid::kChart, {lineOf({32767, 0, -1, 512})});
        // The bag names no direction, so the default nbSlope applies and the newest line is in the
        // bottom row. 32767 is level 63 only if the depth is still 64.
        EXPECT_EQ(otherSite.window().pixel(0, otherSite.window().height() - 1), rgb(0, 8, 247));
    }
}

TEST_F(PropertiesTest, TruncatedStreamDefaultsTheRest) {
    std::vector<uint8_t> bytes = automation::saveStream(control, {100, 100});
    bytes[16] = 2;   // "Scale"
    bytes[18] = 32;  // "Ymax"
    // Twenty bytes keep the framework part, the scale and the depth, and cut off the chart type
    // and the direction. Setting the low bytes above is enough, as the high bytes of 0 and 64 are
    // already 0.
    bytes.resize(20);
    automation::loadStream(control, bytes);
    EXPECT_EQ(control.state().scalingMethod(), nbBW);
    EXPECT_EQ(control.state().colorDepth(), 32);
    EXPECT_EQ(control.state().chartType(), nb2D);
    EXPECT_EQ(control.state().chartDirection(), nbSlope);
}

}  // namespace
}  // namespace nimbrel::testing

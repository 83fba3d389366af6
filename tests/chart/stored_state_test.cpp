/*
 * Checks that a chart's settings survive being saved and loaded, through a binary stream and
 * through a bag of named values, and that loading copes with missing or extreme items. The round
 * trips fill the fixture's chart, save it and load the result into a separate chart, so a match
 * cannot come from values left in place. Settings are compared through the automation properties,
 * while derived values such as ranges, step count and scope position are read from the chart's
 * internal state. The later tests cover what a load does to a chart that is already drawing, and
 * the setup the program itself uses.
 */
#include <limits>

#include "chart_fixture.h"
#include "program_config.h"

namespace charttest {
namespace {

using automation::PropertyBag;

class StoredStateTest : public ChartTest {
  protected:
    // A second chart to load into.
    struct Other {
        Other() { site.attach(&chart); }
        // The site must stay declared before the chart: the chart is constructed from it and, as
        // members are destroyed in reverse order, goes away first. Attaching waits for the
        // constructor body, when both exist.
        testsupport::FakeSite site;
        corvane::CorvaneCtrl chart{site};
    };

    // Every stored item away from its default, each channel on a range of its own.
    void configure() {
        put(dispid::kGroupSetting, Variant::fromBool(false));
        for (int i = 0; i < 16; ++i) {
            // The odd 7 makes each range asymmetric, so the centre and half range computed after a
            // load have a remainder to drop.
            putAt(dispid::kYmax, i, Variant::fromI4(1000 * (i + 1) + 7));
            putAt(dispid::kYmin, i, Variant::fromI4(-1000 * (i + 1)));
            putAt(dispid::kPLine, i, Variant::fromI4(0x010101 * i));
        }
        put(dispid::kPGrid, Variant::fromI4(0x112233));
        put(dispid::kPEraseBar, Variant::fromI4(0x445566));
        put(dispid::kPText, Variant::fromI4(0x778899));
        put(dispid::kChannel, Variant::fromI2(5));
        // The text position is set by a method call, not a property put, so the stream test reads
        // it back from captionX and captionY.
        chart.call(dispid::kSetTextPos, {Variant::fromI2(12), Variant::fromI2(34)});
        put(dispid::kStep, Variant::fromI2(5));
        put(dispid::kGridSpacingX, Variant::fromI2(-2130));
        put(dispid::kGridSpacingY, Variant::fromI2(33));
        put(dispid::kPenSize, Variant::fromI2(3));
        put(dispid::kLock, Variant::fromBool(true));
        put(dispid::kShowEraseBar, Variant::fromBool(false));
        put(dispid::kSolidBaseLine, Variant::fromBool(false));
        put(dispid::kScrollMode, Variant::fromBool(false));
        put(dispid::kMarkWdqEvent, Variant::fromBool(true));
        put(dispid::kDigitalMask, Variant::fromI2(8));
        put(dispid::kShowLegend, Variant::fromBool(false));
        put(dispid::kBaseLineLegend, Variant::fromBool(true));
    }

    // Reads both charts through toI4, so Boolean, 16-bit and 32-bit properties share one loop.
    // Ymin and Ymax are left out because a named-value round trip does not keep them per channel;
    // tests check them separately.
    static void expectSameSettings(automation::Control& a, automation::Control& b) {
        for (auto id :
             {dispid::kGroupSetting, dispid::kPGrid, dispid::kPEraseBar, dispid::kPText,
              dispid::kChannel, dispid::kStep, dispid::kGridSpacingX, dispid::kGridSpacingY,
              dispid::kPenSize, dispid::kLock, dispid::kShowEraseBar, dispid::kSolidBaseLine,
              dispid::kScrollMode, dispid::kMarkWdqEvent, dispid::kDigitalMask, dispid::kShowLegend,
              dispid::kBaseLineLegend}) {
            EXPECT_EQ(a.get(id).toI4(), b.get(id).toI4()) << "DISPID " << id;
        }
        for (int16_t i = 0; i < 16; ++i) {
            const Variant index = Variant::fromI2(i);
            EXPECT_EQ(a.get(dispid::kPLine, {index}).i4(), b.get(dispid::kPLine, {index}).i4());
        }
    }
};

TEST_F(StoredStateTest, StreamRoundTripKeepsEveryChannel) {
    configure();
    const std::vector<uint8_t> stream = automation::saveStream(chart, {13547, 6906});
    ASSERT_EQ(stream.size(), 246u);
    EXPECT_FALSE(chart.isModified());
    // The items are packed without padding: the 32-bit Ymin starts at odd offset 17, right after
    // this one byte. It is stored low byte first, so -1000 (0xFFFFFC18) begins with 0x18, then
    // 0xFC.
    EXPECT_EQ(stream[16], 0);                         // GroupAction
    EXPECT_EQ(stream[17] | stream[18] << 8, 0xFC18);  // channel 0's Ymin, -1000, low half

    Other other;
    const auto extent = automation::loadStream(other.chart, stream);
    ASSERT_TRUE(extent.has_value());
    EXPECT_EQ(extent->cx, 13547);
    expectSameSettings(chart, other.chart);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(other.chart.state().ymin[i], -1000 * (i + 1));
        EXPECT_EQ(other.chart.state().ymax[i], 1000 * (i + 1) + 7);
        // Channel 0 runs from -1000 to 1007: the centre is 7 / 2 = 3 and the half range 2007 / 2 =
        // 1003, both truncated. The sum of the limits is 7 on every channel, hence the constant 3.
        EXPECT_EQ(other.chart.state().center[i], 3);
        EXPECT_EQ(other.chart.state().halfRange[i], (2000 * (i + 1) + 7) / 2);
    }
    EXPECT_EQ(other.chart.state().captionX, 12);
    EXPECT_EQ(other.chart.state().captionY, 34);
    EXPECT_EQ(other.chart.state().stepCount, 5);
    EXPECT_EQ(other.chart.state().phase, 5);
}

TEST_F(StoredStateTest, NamedValuesShareOneEntryPerName) {
    configure();
    put(dispid::kStep, Variant::fromI2(-3));
    const PropertyBag bag = automation::saveBag(chart, {100, 200});
    ASSERT_TRUE(bag.read("Ymin").has_value());
    // The channels write their limits under the same name, so the last one, channel 15 with -1000
    // * 16, is what remains. A load then gives that value to all 16 channels.
    EXPECT_EQ(bag.read("Ymin")->toI4(), -16000);
    EXPECT_EQ(bag.read("Step")->toI2(), -3);
    // Line colours do have a name per channel, counted from 1: PLINE16 is index 15, 0x010101 * 15.
    // That is why they survive this round trip while the ranges collapse.
    EXPECT_EQ(bag.read("PLINE16")->toI4(), 0x0F0F0F);

    Other other;
    automation::loadBag(other.chart, bag);
    expectSameSettings(chart, other.chart);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(other.chart.state().ymin[i], -16000);
        EXPECT_EQ(other.chart.state().ymax[i], 16007);
    }
    // Both Step items read -3: the decimation falls back to 1.
    EXPECT_EQ(other.chart.state().stepCount, 1);
    EXPECT_EQ(other.chart.state().phase, 1);
    EXPECT_EQ(other.chart.state().step, -3);
}

TEST_F(StoredStateTest, MissingItemsTakeTheirDefaults) {
    Other other;
    // Moves the spacing off its default first, so reading 20 afterwards shows that an absent item
    // is reset rather than left alone.
    other.chart.put(dispid::kGridSpacingX, Variant::fromI2(5));
    automation::loadBag(other.chart, PropertyBag{});
    EXPECT_EQ(other.chart.get(dispid::kGridSpacingX).i2(), 20);
    EXPECT_EQ(other.chart.get(dispid::kPGrid).i4(), 0xC0C0C0);
    EXPECT_EQ(other.chart.state().ymax[9], 32768);
    EXPECT_FALSE(other.chart.isModified());
}

// Values that no assignment would take are made safe, and the chart keeps drawing.
TEST_F(StoredStateTest, UnsafeLoadedValues) {
    struct Case {
        const char* name;
        Variant value;
        automation::DispId id;
        int32_t expected;
    };
    // Pen size is held to 1..15 and Step to no less than -20, while zero or negative grid spacings
    // are kept as loaded. The last three rows load items that are not read back; they expect the
    // width of 64 and rely on the drawing below. The smallest Ymin with the default Ymax of 32768
    // spans 2147516416, more than a signed 32-bit integer holds.
    const Case cases[] = {
        {"PenSize", Variant::fromI2(0), dispid::kPenSize, 1},
        {"PenSize", Variant::fromI2(99), dispid::kPenSize, 15},
        {"PenSize", Variant::fromI2(-4), dispid::kPenSize, 1},
        {"Step", Variant::fromI2(-100), dispid::kStep, -20},
        {"Step", Variant::fromI2(0), dispid::kStep, 0},
        {"GridSpacingX", Variant::fromI2(0), dispid::kGridSpacingX, 0},
        {"GridSpacingY", Variant::fromI2(0), dispid::kGridSpacingY, 0},
        {"GridSpacingY", Variant::fromI2(-1), dispid::kGridSpacingY, -1},
        {"CaptionX", Variant::fromI2(-30000), dispid::kXmax, 64},
        {"Ymin", Variant::fromI4(std::numeric_limits<int32_t>::min()), dispid::kXmax, 64},
        {"Ymax", Variant::fromI4(-32768), dispid::kXmax, 64},  // equal to Ymin: no range
    };
    for (const Case& c : cases) {
        Other other;
        other.site.resize(64, 41);
        other.chart.put(dispid::kChartText, Variant::fromString("x"));
        PropertyBag bag;
        bag.write(c.name, c.value);
        bag.write("MarkWdqEvent", Variant::fromBool(true));
        automation::loadBag(other.chart, bag);
        EXPECT_EQ(other.chart.get(c.id).toI4(), c.expected) << c.name;
        // A loaded Step of 0 or below is still reported as such, but the count used for decimation
        // must stay at least 1.
        EXPECT_GE(other.chart.state().stepCount, 1);
        EXPECT_LE(other.chart.state().phase, other.chart.state().stepCount);

        std::vector<int16_t> frames(200);
        for (size_t k = 0; k < frames.size(); ++k) {
            // Climbs from -32768 in steps of 331 to 32439 at k = 197; the last two values pass
            // 32767 and wrap to the negative end, giving a full-height jump. With 200 samples the
            // data is also longer than the 64-pixel width.
            frames[k] = static_cast<int16_t>(k * 331 - 32768);
        }
        // Draws in both scroll modes, with an array and with a single value, since a bad setting
        // may matter on one path only.
        for (bool scroll : {true, false}) {
            other.chart.put(dispid::kScrollMode, Variant::fromBool(scroll));
            other.chart.call(dispid::kChart, {array1d(frames)});
            other.chart.call(dispid::kChart, {Variant::fromI2(32767)});
        }
        other.chart.put(dispid::kDoubleActiveTrace, Variant::fromBool(true));
        other.chart.call(dispid::kChart, {array2d(2, frames)});
    }
}

TEST_F(StoredStateTest, LoadingClearsTheDragAndRedrawsALiveChart) {
    show(64, 41);
    // With scrolling off, the scope position advances with the samples, so ten of them leave it at
    // 10 for the load to reset.
    put(dispid::kScrollMode, Variant::fromBool(false));
    plot(std::vector<int16_t>(10, 0));
    chart.onMouse(
        {automation::MouseAction::Press, automation::LeftButton, automation::LeftButton, 0, 5, 5});
    ASSERT_TRUE(state().dragging);
    ASSERT_EQ(state().scopePos, 10);

    PropertyBag bag;
    bag.write("GridSpacingX", Variant::fromI2(10));
    // ScrollMode has to be in the bag: absent, it would return to its default of true and the
    // chart would leave scope mode.
    bag.write("ScrollMode", Variant::fromBool(false));
    automation::loadBag(chart, bag);
    EXPECT_FALSE(state().dragging);
    EXPECT_EQ(state().scopePos, 0);
    // No samples are plotted between the load and this check, so the new 10-pixel grid can only
    // come from the load's own redraw.
    EXPECT_EQ(columnsOf(window(), 3, kGrey), (std::vector<int>{0, 10, 20, 30, 40, 50, 60}));

    // Moves the position off 0 again, so the last check shows that saving resets it too.
    plot(std::vector<int16_t>(10, 0));
    automation::saveStream(chart, {});
    EXPECT_EQ(state().scopePos, 0);
}

TEST_F(StoredStateTest, TheProgramsChart) {
    setUpAsTheProgramDoes(chart, site);
    EXPECT_EQ(window().width(), 512);
    EXPECT_EQ(window().height(), 261);
    EXPECT_EQ(state().halfHeight, 130);
    EXPECT_FALSE(get(dispid::kGroupSetting).boolean());
    EXPECT_EQ(get(dispid::kChannel).i2(), 0);
    EXPECT_EQ(getAt(dispid::kPLine, 1).i4(), 0x00FF00);
    EXPECT_EQ(getAt(dispid::kPLine, 2).i4(), 0xFF0000);
    EXPECT_EQ(state().halfRange[1], 16383);

    // 24 grid columns and ten divisions over the height.
    std::vector<int> columns = columnsOf(window(), 3, kGrey);
    EXPECT_EQ(columns.size(), 25u);  // the frame and 24 columns
    EXPECT_EQ(rowsOf(window(), 3, kGrey).size(), 12u);

    // The live trace (channel 0 at 0 .. 32767): level 16383 sits on the centre row.
    plot(std::vector<int16_t>(512, 16383));
    // The range 0..32767 has its centre at 32767 / 2 = 16383, so this level has no offset from row
    // 130, half of the height 261.
    EXPECT_EQ(state().lastY[0], 130);
    EXPECT_EQ(window().pixel(100, 130), 0xFF0000u);  // the dotted centre line misses it
    // Where a dot of the centre line falls, trace and line colours combine by bitwise AND, here to
    // 0xC00000, instead of one covering the other.
    EXPECT_EQ(window().pixel(101, 130), 0xFF0000u & 0xC0C0C0u);
}

}  // namespace
}  // namespace charttest

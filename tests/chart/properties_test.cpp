/*
 * Assigns the chart's properties by dispatch id and checks what is stored, what is limited or
 * refused, and when the chart counts as modified. Values that cannot be read as properties, such
 * as centre, half range and phase, are taken from state(). Each test begins with a new chart, so
 * the defaults are the starting point of its sums. Only the Xmax test gives the chart a window,
 * because there the site has to do the resizing.
 */
#include <string>

#include "automation/error.h"
#include "chart_fixture.h"

namespace charttest {
namespace {

using automation::AutomationError;

class PropertiesTest : public ChartTest {};

TEST_F(PropertiesTest, DefaultsAsCreated) {
    EXPECT_EQ(get(dispid::kActiveChannel).i2(), 0);
    // With -1 no single channel is selected, and the channel mask decides what is drawn.
    EXPECT_EQ(get(dispid::kChannel).i2(), -1);
    EXPECT_EQ(get(dispid::kChannelMask).i4(), -1);
    EXPECT_EQ(get(dispid::kGridSpacingX).i2(), 20);
    EXPECT_TRUE(get(dispid::kGroupSetting).boolean());
    EXPECT_TRUE(get(dispid::kScrollMode).boolean());
    EXPECT_EQ(get(dispid::kPGrid).i4(), 0xC0C0C0);
    EXPECT_EQ(get(dispid::kPEraseBar).i4(), 0x800000);
    EXPECT_EQ(getAt(dispid::kPLine, 5).i4(), 0x00FFFF);
    EXPECT_EQ(getAt(dispid::kYmin, 7).i4(), -32768);
    EXPECT_EQ(getAt(dispid::kYmax, 7).i4(), 32768);
    EXPECT_EQ(get(dispid::kStep).i2(), 1);
    EXPECT_EQ(get(dispid::kChartText).string(), "");
    EXPECT_FALSE(chart.isModified());
}

TEST_F(PropertiesTest, ChannelIndexIsClampedForReadingAndWriting) {
    // Indexes below 0 go to channel 0 and those above 15 to channel 15, so the write at -5 is read
    // back at both 0 and -1.
    putAt(dispid::kPLine, -5, Variant::fromI4(0x123456));
    EXPECT_EQ(getAt(dispid::kPLine, 0).i4(), 0x123456);
    EXPECT_EQ(getAt(dispid::kPLine, -1).i4(), 0x123456);

    putAt(dispid::kYmax, 99, Variant::fromI4(1000));
    EXPECT_EQ(getAt(dispid::kYmax, 15).i4(), 1000);
    EXPECT_EQ(getAt(dispid::kYmax, 99).i4(), 1000);

    putAt(dispid::kBaseLine, 40, Variant::fromI4(-7));
    EXPECT_EQ(getAt(dispid::kBaseLine, 15).i4(), -7);
}

TEST_F(PropertiesTest, RangeLimitsFollowTheActiveChannelNotTheIndex) {
    put(dispid::kGroupSetting, Variant::fromBool(false));
    // Channel 3 gets a half range of 5, below the limit, and keeps it: the limits apply to
    // channel 0, the active one.
    putAt(dispid::kYmin, 3, Variant::fromI4(0));
    putAt(dispid::kYmax, 3, Variant::fromI4(10));
    EXPECT_EQ(state().halfRange[3], 5);
    EXPECT_EQ(getAt(dispid::kYmin, 3).i4(), 0);
    EXPECT_EQ(getAt(dispid::kYmax, 3).i4(), 10);

    // Now channel 3 is active: its range is raised to +-16 about its centre.
    put(dispid::kActiveChannel, Variant::fromI2(3));
    // Assigning 10 once more applies the limits: the half range 5 becomes 16 and the range -11 ..
    // 21.
    putAt(dispid::kYmax, 3, Variant::fromI4(10));
    EXPECT_EQ(state().halfRange[3], 16);
    EXPECT_EQ(getAt(dispid::kYmin, 3).i4(), 5 - 16);
    EXPECT_EQ(getAt(dispid::kYmax, 3).i4(), 5 + 16);
}

TEST_F(PropertiesTest, RangeAssignments) {
    putAt(dispid::kYmin, 0, Variant::fromI4(0));
    putAt(dispid::kYmax, 0, Variant::fromI4(32767));
    // Both values are 32767 / 2 with the fraction dropped.
    EXPECT_EQ(state().halfRange[0], 16383);
    EXPECT_EQ(state().center[0], 16383);

    // A half range above 262144 is brought down about the centre.
    putAt(dispid::kYmax, 0, Variant::fromI4(1000000));
    EXPECT_EQ(state().halfRange[0], 262144);
    EXPECT_EQ(getAt(dispid::kYmax, 0).i4(), 500000 + 262144);
    EXPECT_EQ(getAt(dispid::kYmin, 0).i4(), 500000 - 262144);

    // Ymax below Ymin turns the channel upside down; the sign survives the limits.
    putAt(dispid::kYmin, 1, Variant::fromI4(100));
    // The half range is (90 - 100) / 2 = -5; its size is raised to 16 and the minus kept.
    putAt(dispid::kYmax, 1, Variant::fromI4(90));
    EXPECT_EQ(state().halfRange[1], -16);
}

TEST_F(PropertiesTest, YminLimitsWorkFromThePreviousCentre) {
    // Default range of channel 0: centre 0. Ymin = Ymax - 10 gives a half range of 5, raised
    // to 16 about that centre.
    putAt(dispid::kYmin, 0, Variant::fromI4(32768 - 10));
    EXPECT_EQ(state().halfRange[0], 16);
    EXPECT_EQ(getAt(dispid::kYmax, 0).i4(), 16);
    EXPECT_EQ(getAt(dispid::kYmin, 0).i4(), -16);
    // The new ends alone would put the centre at (32758 + 32768) / 2 = 32763, but a limited Ymin
    // assignment keeps the old one. A limited Ymax assignment uses the new centre instead, as the
    // 500000 in RangeAssignments shows.
    EXPECT_EQ(state().center[0], 0);
}

TEST_F(PropertiesTest, HugeRangesDoNotOverflow) {
    // Channel 5 is not the active one, so the limits leave its range alone and the bare arithmetic
    // shows.
    put(dispid::kGroupSetting, Variant::fromBool(false));
    putAt(dispid::kYmin, 5, Variant::fromI4(INT32_MIN));
    putAt(dispid::kYmax, 5, Variant::fromI4(INT32_MAX));
    // The difference of the ends is 4294967295, too large for 32 bits; half of it is exactly
    // INT32_MAX. The sum of the ends is -1, and -1 / 2 truncates to 0.
    EXPECT_EQ(state().halfRange[5], INT32_MAX);
    EXPECT_EQ(state().center[5], 0);
}

TEST_F(PropertiesTest, StepAssignments) {
    struct Case {
        int16_t value;
        int16_t step, stepCount, phase;
    };
    // A positive step becomes both the step count and the phase. A negative one sets both to 1 and
    // goes no lower than -20.
    const Case cases[] = {{4, 4, 4, 4}, {-7, -7, 1, 1}, {-30, -20, 1, 1}};
    for (const Case& c : cases) {
        put(dispid::kStep, Variant::fromI2(c.value));
        EXPECT_EQ(get(dispid::kStep).i2(), c.step) << c.value;
        EXPECT_EQ(state().stepCount, c.stepCount) << c.value;
        EXPECT_EQ(state().phase, c.phase) << c.value;
    }
    // Zero is refused, so the -20 left by the last case remains.
    put(dispid::kStep, Variant::fromI2(0));
    EXPECT_EQ(get(dispid::kStep).i2(), -20);
    EXPECT_TRUE(chart.isModified());
}

TEST_F(PropertiesTest, RefusedAssignmentsAndTheModifiedState) {
    // PenSize outside 1..15 and a text of 32 characters change nothing, not even the
    // modified state.
    put(dispid::kPenSize, Variant::fromI2(0));
    put(dispid::kPenSize, Variant::fromI2(16));
    EXPECT_EQ(get(dispid::kPenSize).i2(), 1);
    put(dispid::kChartText, Variant::fromString(std::string(32, 'x')));
    EXPECT_EQ(get(dispid::kChartText).string(), "");
    EXPECT_FALSE(chart.isModified());

    put(dispid::kChartText, Variant::fromString(std::string(31, 'y')));
    EXPECT_EQ(get(dispid::kChartText).string(), std::string(31, 'y'));
    EXPECT_TRUE(chart.isModified());

    // Other refused values still mark the state as modified.
    chart.setModified(false);
    put(dispid::kActiveChannel, Variant::fromI2(16));
    EXPECT_EQ(get(dispid::kActiveChannel).i2(), 0);
    EXPECT_TRUE(chart.isModified());

    chart.setModified(false);
    put(dispid::kGridSpacingX, Variant::fromI2(0));
    EXPECT_EQ(get(dispid::kGridSpacingX).i2(), 20);
    EXPECT_TRUE(chart.isModified());

    // A text method does not mark it.
    chart.setModified(false);
    chart.call(dispid::kSetTextPos, {Variant::fromI2(3), Variant::fromI2(4)});
    EXPECT_FALSE(chart.isModified());
}

// The text has 31 characters in 62 bytes, so a limit that counted bytes would refuse it.
TEST_F(PropertiesTest, TextLengthCountsCharacters) {
    std::string text;
    for (int i = 0; i < 31; ++i) {
        text += "\xC3\xA9";  // two bytes, one character
    }
    put(dispid::kChartText, Variant::fromString(text));
    EXPECT_EQ(get(dispid::kChartText).string(), text);
}

TEST_F(PropertiesTest, ValueConversions) {
    // Only the low 16 bits of the mask are kept.
    put(dispid::kChannelMask, Variant::fromI4(0x12345));
    EXPECT_EQ(get(dispid::kChannelMask).i4(), 0x2345);
    // 32768 does not fit a signed 16-bit value but is accepted as bit 15, which reads back as
    // -32768.
    put(dispid::kDigitalMask, Variant::fromI4(32768));
    EXPECT_EQ(get(dispid::kDigitalMask).i2(), -32768);
    // The value exceeds the signed 32-bit range; its unsigned bit pattern is what has to be kept.
    put(dispid::kPGrid, Variant::fromR8(4294967295.0));
    EXPECT_EQ(static_cast<uint32_t>(get(dispid::kPGrid).i4()), 0xFFFFFFFFu);
    put(dispid::kLock, Variant::fromString("True"));
    EXPECT_TRUE(get(dispid::kLock).boolean());
}

TEST_F(PropertiesTest, XmaxResizesThroughTheSite) {
    show(512, 261);
    EXPECT_EQ(get(dispid::kXmax).i4(), 512);
    const raster::Bitmap before = window();
    // A width that is too large, one that is too small and the current one must together leave the
    // window pixel for pixel as it was.
    put(dispid::kXmax, Variant::fromI4(3000));
    put(dispid::kXmax, Variant::fromI4(10));
    put(dispid::kXmax, Variant::fromI4(512));
    EXPECT_TRUE(samepixels(window(), before));

    // An accepted width reaches the window and the trace layer alike, while the height stays.
    put(dispid::kXmax, Variant::fromI4(400));
    EXPECT_EQ(get(dispid::kXmax).i4(), 400);
    EXPECT_EQ(window().width(), 400);
    EXPECT_EQ(window().height(), 261);
    EXPECT_EQ(chart.view().traceLayer().width(), 400);
}

TEST_F(PropertiesTest, ErrorsOfLateBinding) {
    try {
        get(99);
        // FAIL() catches the case where nothing is thrown; without it a silent success would pass.
        FAIL();
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), automation::errors::kNotSupported);
    }
    try {
        chart.call(dispid::kChart);
        FAIL();
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), automation::errors::kWrongArgCount);
    }
    // A value that does not fit the property's type is refused before anything changes.
    EXPECT_THROW(put(dispid::kPenSize, Variant::fromI4(70000)), AutomationError);
    EXPECT_FALSE(chart.isModified());
}

TEST_F(PropertiesTest, PropertyPage) {
    const auto page = chart.propertyPage();
    EXPECT_EQ(page.title, "General");
    // The page text must be present and stay on a single line.
    EXPECT_FALSE(page.staticText.empty());
    EXPECT_EQ(page.staticText.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace charttest

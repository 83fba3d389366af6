/*
 * Drives the chart and the waterfall through the simulated panel and checks the frequency and
 * level readout, the waterfall's options and the clipboard pictures. Each test starts on the same
 * scene with one carrier; mouse events go straight to the chart control, and results are read back
 * from panel captions, control properties or pixels. The readout tests press Stop first, because
 * only then does the mouse read the cursor. Some of them also write the trace levels and the start
 * label by hand, which makes the expected text exact without a pass.
 */
#include <string>

#include "core/control_ids.h"
#include "sim_window.h"

namespace e2e {
namespace {

using automation::MouseAction;
using automation::Variant;
namespace wf = velmora::dispid::waterfall;

// The waterfall's colour table entries.
constexpr automation::DispId kColorScale = 10;

class Display : public SimWindow {
  protected:
    void SetUp() override {
        sim::Scene scene;
        // With the LO at 7,000,000 the carrier lies 18,750 Hz up, exactly on column 400 at 46.875
        // Hz per column.
        scene.signals.push_back({7018750, -25, 0, 0});
        start(scene);
    }

    // The left button on the chart, as the window hands the control a user's mouse.
    void chartMouse(MouseAction action, int x) {
        automation::MouseEvent event;
        event.action = action;
        // A move changes no button, so button is none while buttons still reports the left one as
        // held; a release is the reverse.
        event.button = action == MouseAction::Move ? automation::NoButton : automation::LeftButton;
        event.buttons =
            action == MouseAction::Release ? automation::NoButton : automation::LeftButton;
        event.x = x;
        event.y = 100;
        controls->Corvane1().control().onMouse(event);
    }

    std::string readout() const { return panel->captionOf("Label18"); }

    int16_t waterfallProperty(automation::DispId id) {
        return controls->Nimbrel1().dispatch()->get(id).toI2();
    }
};

TEST_F(Display, ThePressReadsTheCursorOnlyOnceStopHasLockedTheChart) {
    setLo(7000000);
    passes(2);
    ASSERT_EQ(panel->captionOf("Label15"), "7,000,000");

    // Unlocked, as after start-up: the mouse shifts the trace instead.
    chartMouse(MouseAction::Press, 400);
    chartMouse(MouseAction::Release, 400);
    EXPECT_EQ(readout(), "- - - ");

    panel->click("btnStop");
    chartMouse(MouseAction::Press, 400);
    // The carrier's column, with the level of the trace on the chart.
    EXPECT_EQ(readout(),
              "7,018,750 Hz  " + numtext::decibels(st().Shown.levels[400] / 327.67f - 100));
    // The text above is built from the same level it is compared with, so it would match on the
    // noise floor too; this proves that the column holds the carrier.
    EXPECT_GT(levelDb(400), -30);
}

TEST_F(Display, TheCursorFollowsTheDragAndStaysAfterTheRelease) {
    panel->click("btnStop");
    panel->setCaptionOf("Label15", "24,456,897");
    // The readout adds column times 46.875 Hz to the start label: column 256 gives 12,000 Hz,
    // hence 24,468,897. Level 16383 / 327.67 - 100 reads as -50.00 dB, and level 0 as -100.00 dB.
    st().SampleRate = 48000;
    st().Shown.levels[0] = 0;
    st().Shown.levels[256] = 16383;
    st().Shown.levels[511] = 16383;

    chartMouse(MouseAction::Press, 256);
    EXPECT_EQ(readout(), "24,468,897 Hz  -50.00 dB");
    // Positions outside the chart are held to its edge columns: -12 reads column 0, and 700 reads
    // column 511, which is 23,953.125 Hz above the start.
    chartMouse(MouseAction::Move, -12);
    EXPECT_EQ(readout(), "24,456,897 Hz  -100.00 dB");
    chartMouse(MouseAction::Move, 700);
    EXPECT_EQ(readout(), "24,480,850 Hz  -50.00 dB");
    chartMouse(MouseAction::Release, 300);
    EXPECT_EQ(readout(), "24,480,850 Hz  -50.00 dB");
    chartMouse(MouseAction::Move, 256);
    EXPECT_EQ(readout(), "24,480,850 Hz  -50.00 dB") << "no button held";
}

TEST_F(Display, TheWideSpansReadTheirOwnHertzPerColumn) {
    panel->click("btnStop");
    panel->click("Option15");
    panel->setCaptionOf("Label15", "24,456,897");
    // This span reads 11,953 Hz per column, so column 3 lies 35,859 Hz above the start label.
    st().Shown.levels[3] = 16383;
    chartMouse(MouseAction::Press, 3);
    EXPECT_EQ(readout(), "24,492,756 Hz  -50.00 dB");
    chartMouse(MouseAction::Release, 3);

    panel->click("Option3");
    panel->setCaptionOf("Label15", "1,000,000");
    // Here a column is 23,953 Hz, and 511 of them make 12,239,983 Hz.
    st().Shown.levels[511] = 0;
    chartMouse(MouseAction::Press, 511);
    EXPECT_EQ(readout(), "13,239,983 Hz  -100.00 dB");
}

TEST_F(Display, ReliefAndDirectionFollowTheOptions) {
    EXPECT_EQ(waterfallProperty(wf::ChartType), 0);
    EXPECT_EQ(waterfallProperty(wf::ChartDirection), 3);

    panel->click("Check1");
    EXPECT_EQ(waterfallProperty(wf::ChartType), 1);
    EXPECT_EQ(waterfallProperty(wf::ChartDirection), 3) << "relief built from the top";
    panel->click("Option1");
    EXPECT_EQ(waterfallProperty(wf::ChartDirection), 4);

    // Turning relief off must also undo the direction chosen under it: the direction returns to 3,
    // Option4 is selected again and Option1 is disabled.
    panel->click("Check1");
    EXPECT_EQ(waterfallProperty(wf::ChartType), 0);
    EXPECT_EQ(waterfallProperty(wf::ChartDirection), 3);
    EXPECT_FALSE(panel->isEnabled("Option1"));
    EXPECT_TRUE(panel->isSelected("Option4"));
}

TEST_F(Display, BlackAndWhiteDrawsTheTraceInGreys) {
    panel->click("Option13");
    EXPECT_EQ(waterfallProperty(wf::ScalingMethod), 2);
    for (int16_t level = 0; level < 64; ++level) {
        // The multiplication copies one value into all three colour bytes, so level 63 gives
        // 0xFCFCFC and byte order does not matter.
        const uint32_t grey = 4u * static_cast<uint32_t>(level) * 0x010101u;
        ASSERT_EQ(
            static_cast<uint32_t>(
                controls->Nimbrel1().dispatch()->get(kColorScale, {Variant::fromI2(level)}).toI4()),
            grey)
            << "level " << level;
    }

    setLo(7000000);
    passes(2);
    const raster::Bitmap& picture = controls->Nimbrel1().window();
    // An all-black row would pass the grey checks, so at least one lit pixel is required as well.
    bool lit = false;
    for (int x = 0; x < picture.width(); ++x) {
        const raster::Color c = picture.pixel(x, 0);
        ASSERT_EQ(c & 0xFF, (c >> 8) & 0xFF) << "column " << x;
        ASSERT_EQ(c & 0xFF, (c >> 16) & 0xFF) << "column " << x;
        lit = lit || c != 0;
    }
    EXPECT_TRUE(lit);

    panel->click("Option14");
    EXPECT_EQ(waterfallProperty(wf::ScalingMethod), 0);
    panel->click("Option12");
    EXPECT_EQ(waterfallProperty(wf::ScalingMethod), 1);
}

TEST_F(Display, ClipboardCopiesArePicturesOfTheControls) {
    panel->click("menuClipboardChart");
    ASSERT_TRUE(host.clipboard);
    EXPECT_EQ(host.clipboard->width(), 512);
    EXPECT_EQ(host.clipboard->height(), 261);
    // The second copy has to replace the first; a chart picture left on the clipboard would fail
    // on its height, 261 instead of 177.
    panel->click("menuClipBoardWaterfall");
    EXPECT_EQ(host.clipboard->width(), 512);
    EXPECT_EQ(host.clipboard->height(), 177);
}

}  // namespace
}  // namespace e2e

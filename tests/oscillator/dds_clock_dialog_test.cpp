#include <fstream>
#include <string>

#include "core/main_window_fixture.h"

namespace apptest {
namespace {

using velmora::dispid::usb::WR_P0;

class DdsClockDialog : public MainWindowTest {
  protected:
    // Start-up, then the dialog opened from the menu.
    velmora::PanelModel& open() {
        load();
        panel->click("menuDDS");
        return dialog();
    }
    velmora::PanelModel& dialog() {
        velmora::PanelModel* form = window->oscillator().ddsClock().form();
        EXPECT_NE(form, nullptr);
        EXPECT_EQ(host.shownDialog, form);
        return *form;
    }
};

TEST_F(DdsClockDialog, OpensOnTheSettingsInUse) {
    velmora::PanelModel& form = open();
    EXPECT_EQ(form.caption(), "DDS Clock");
    EXPECT_EQ(form.text("Crystalfreq"), "1.25E+08");
    EXPECT_EQ(form.text("DDSfreq"), "1.25E+08");
    EXPECT_EQ(form.selectedInGroup(form.control("op1x1").group), "op1x1");
    EXPECT_EQ(form.captionOf("Label1"), "   ");
    // Opening loads nothing into the DDS.
    EXPECT_TRUE(usb.calls.empty());
}

TEST_F(DdsClockDialog, MenuAgainShowsTheSameDialog) {
    velmora::PanelModel& form = open();
    form.setText("Crystalfreq", "20E06");
    panel->click("menuDDS");
    EXPECT_EQ(&dialog(), &form);
    EXPECT_EQ(form.text("Crystalfreq"), "20E06");
    EXPECT_EQ(host.dialogShows, 2);
}

struct X6Case {
    const char* crystal;
    const char* clock;
    const char* message;
};

TEST_F(DdsClockDialog, SixTimesTestsTheLeadingNumber) {
    velmora::PanelModel& form = open();
    const X6Case cases[] = {
        {"30000000", "180000000", "   "},
        {"30002800", "180016800", "Error: DDS clock too high."},
        // The comma ends the leading number (50), but the clock reads the whole text.
        {"50,000,000", "300000000", "   "},
        {"abc", "", "   "},
    };
    for (const X6Case& c : cases) {
        SCOPED_TRACE(c.crystal);
        form.click("op1x1");
        form.setText("Crystalfreq", c.crystal);
        form.click("op2x6");
        EXPECT_EQ(form.text("DDSfreq"), c.clock);
        EXPECT_EQ(form.captionOf("Label1"), c.message);
    }
    // x1 shows the crystal text as it is, and clears the message.
    form.setText("Crystalfreq", "30002800");
    form.click("op2x6");
    form.click("op1x1");
    EXPECT_EQ(form.text("DDSfreq"), "30002800");
    EXPECT_EQ(form.captionOf("Label1"), "   ");
    // The neutral choice clears the message and leaves the clock box.
    form.click("op2x6");
    form.click("Option1");
    EXPECT_EQ(form.captionOf("Label1"), "   ");
    EXPECT_EQ(form.text("DDSfreq"), "180016800");
}

TEST_F(DdsClockDialog, ApplyStoresAndReloadsTheDds) {
    velmora::PanelModel& form = open();
    panel->setText("Text2", "14,200,000");
    form.setText("Crystalfreq", "20,000,000");
    form.click("op2x6");
    form.click("cmdApply");
    EXPECT_FLOAT_EQ(st().DDScrystal, 20e6f);
    EXPECT_EQ(st().DDSclkOpt, 6);
    // The control byte switches the multiplier on.
    ASSERT_EQ(portWrites(WR_P0).size(), 5u);
    EXPECT_EQ(portWrites(WR_P0)[0], 1);
    EXPECT_DOUBLE_EQ(dds().DdsStep, 120e6 / 4294967296.0);
    // Apply leaves the dialog open.
    EXPECT_EQ(&dialog(), &form);

    // With the neutral choice the multiplier stays as it was.
    form.click("Option1");
    form.setText("Crystalfreq", "3E+07");
    form.click("cmdApply");
    EXPECT_FLOAT_EQ(st().DDScrystal, 30e6f);
    EXPECT_EQ(st().DDSclkOpt, 6);
}

TEST_F(DdsClockDialog, ApplyWithACrystalThatIsNoFrequencyStoresNothing) {
    velmora::PanelModel& form = open();
    for (const char* crystal : {"abc", "0", "-5E06", ""}) {
        SCOPED_TRACE(crystal);
        form.setText("Crystalfreq", crystal);
        form.click("cmdApply");
        EXPECT_EQ(form.captionOf("Label1"), "Error: not a valid crystal frequency.");
        EXPECT_FLOAT_EQ(st().DDScrystal, 125e6f);
        EXPECT_EQ(st().DDSclkOpt, 1);
        EXPECT_TRUE(usb.calls.empty());
    }
}

// A clock the LO cannot be tuned on: the message names the LO the user asked for, and the LO
// box, the tuning and the parameters saved afterwards stay as they were.
TEST_F(DdsClockDialog, AClockTheLoCannotBeTunedOnIsRefusedBeforeAnythingChanges) {
    velmora::PanelModel& form = open();
    panel->setText("Text2", "7,000,000");
    panel->click("Check5");
    panel->click("Command20");
    const velmora::OscillatorState before = dds();
    ASSERT_EQ(before.LoInverted, 0);
    usb.calls.clear();
    host.messages.clear();

    form.setText("Crystalfreq", "20000");
    form.click("op1x1");
    form.click("cmdApply");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "A DDS clock of 20000 Hz cannot tune to 7,000,000 Hz. The oscillator was not "
              "changed.");
    EXPECT_EQ(panel->text("Text2"), "7,000,000");
    EXPECT_TRUE(usb.calls.empty());
    EXPECT_EQ(dds().LoInverted, before.LoInverted);
    EXPECT_EQ(dds().DdsFreq, before.DdsFreq);
    EXPECT_EQ(dds().TuneHex, before.TuneHex);

    panel->click("Command11");
    std::ifstream saved(folder_ / "SAinit");
    std::string firstLine;
    std::getline(saved, firstLine);
    EXPECT_EQ(firstLine, "7000000\r");
}

TEST_F(DdsClockDialog, CloseDestroysItAndTheNextOpeningRereadsTheSettings) {
    velmora::PanelModel& form = open();
    form.setText("Crystalfreq", "30002800");
    form.click("op2x6");
    form.click("cmdApply");
    form.setText("Crystalfreq", "typed, not applied");
    form.click("cmdClose");
    EXPECT_EQ(window->oscillator().ddsClock().form(), nullptr);
    EXPECT_EQ(host.shownDialog, nullptr);
    // Closing applies nothing.
    EXPECT_FLOAT_EQ(st().DDScrystal, 30002800.f);

    panel->click("menuDDS");
    velmora::PanelModel& again = dialog();
    EXPECT_EQ(again.text("Crystalfreq"), "3.00028E+07");
    EXPECT_TRUE(again.isSelected("op2x6"));
    EXPECT_EQ(again.text("DDSfreq"), "180016800");
    EXPECT_EQ(again.captionOf("Label1"), "Error: DDS clock too high.");
}

TEST_F(DdsClockDialog, ClosedWithTheWindow) {
    open();
    window.reset();
    EXPECT_EQ(host.shownDialog, nullptr);
}

}  // namespace
}  // namespace apptest

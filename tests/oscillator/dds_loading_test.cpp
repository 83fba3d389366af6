#include <cstdint>

#include "core/main_window_fixture.h"

namespace apptest {
namespace {

using velmora::dispid::usb::WR_P0;
using velmora::dispid::usb::WR_P1;

struct LoadCase {
    const char* text;
    int16_t calState;
    int check10;
    int check5;
    float crystal;
    int16_t clkOpt;
    double ddsFreq;
    int16_t loInverted;
    uint32_t word;
    const char* textAfter;
};

class DdsLoading : public MainWindowTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(DdsLoading, FoldsOffsetsAndLoadsTheWord) {
    const LoadCase& c = GetParam();
    st().DDScrystal = c.crystal;
    st().DDSclkOpt = c.clkOpt;
    st().CalState = c.calState;
    panel->setText("Text2", c.text);
    panel->setCheckValue("Check10", c.check10);
    panel->setCheckValue("Check5", c.check5);

    window->oscillator().Command20_Click();

    EXPECT_DOUBLE_EQ(dds().DdsFreq, c.ddsFreq);
    EXPECT_EQ(dds().LoInverted, c.loInverted);
    EXPECT_EQ(panel->text("Text2"), c.textAfter);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", c.word);
    EXPECT_EQ(dds().TuneHex, hex);
    const int control = c.clkOpt == 6 ? 1 : 0;
    EXPECT_EQ(portWrites(WR_P0),
              (std::vector<int>{
                  control, static_cast<int>(c.word >> 24), static_cast<int>((c.word >> 16) & 0xFF),
                  static_cast<int>((c.word >> 8) & 0xFF), static_cast<int>(c.word & 0xFF)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DdsLoading,
    ::testing::Values(
        // The plain case: no offset in a wide-span state.
        LoadCase{"24,456,897", 100, 1, 0, 125e6f, 1, 24456897, 0, 0x32167526, "24,456,897"},
        // Exactly half the clock moves up by 1 kHz, then folds.
        LoadCase{"62500000", 100, 1, 0, 125e6f, 1, 62499000, -1, 0x7FFF79C8, "62500000"},
        // Folded LO: the state offset changes sign.
        LoadCase{"100000000", 20, 1, 0, 125e6f, 1, 25000000 - 23954, -1, 0x3326A426, "100000000"},
        // Above the clock: the text becomes the clock, which folds to 0 Hz.
        LoadCase{"130000000", 100, 1, 0, 125e6f, 1, 0, -1, 0, "1.25E+08"},
        // A negative quotient wraps to its two's complement.
        LoadCase{"124999000", 20, 1, 0, 125e6f, 1, 1000 - 23954, -1, 0xFFF3F72B, "124999000"},
        // "SR 48000" off: the other offset table, with Remove Image in state 22.
        LoadCase{"10,000,000", 22, 0, 1, 125e6f, 1, 10000000 - 22007, 0, 0x146F578D, "10,000,000"},
        // Multiplier on: the arithmetic uses six times the crystal.
        LoadCase{"24,456,897", 100, 1, 0, 30e6f, 6, 24456897, 0, 0x22C87C05, "24,456,897"}));

TEST_F(MainWindowTest, LoadDdsWordClocksFiveBytesWithSixteenWrites) {
    st().DDScrystal = 125e6f;
    st().DDSclkOpt = 1;
    st().CalState = 100;
    panel->setText("Text2", "24,456,897");
    window->oscillator().Command20_Click();

    EXPECT_NEAR(dds().TuneWord, 840332582.21, 0.01);
    EXPECT_EQ(dds().TuneByte, (std::array<std::string, 4>{"32", "16", "75", "26"}));
    EXPECT_EQ(portWrites(WR_P1), (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 3}));
    // Each data byte goes out while the word clock is low.
    std::vector<automation::DispId> order;
    for (const auto& call : usb.calls)
        order.push_back(call.id);
    EXPECT_EQ(order, (std::vector<automation::DispId>{WR_P1, WR_P0, WR_P1, WR_P1, WR_P0, WR_P1,
                                                      WR_P1, WR_P0, WR_P1, WR_P1, WR_P0, WR_P1,
                                                      WR_P1, WR_P0, WR_P1, WR_P1}));
}

TEST_F(MainWindowTest, ClrFreqLoadsWordZero) {
    st().DDScrystal = 125e6f;
    st().DDSclkOpt = 6;
    panel->setText("Text2", "24,456,897");
    window->oscillator().Command21_Click();
    EXPECT_EQ(portWrites(WR_P0), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(dds().TuneHex, "00000000");
    EXPECT_EQ(panel->text("Text2"), "24,456,897");
}

TEST_F(MainWindowTest, TextThatIsNoNumberLeavesTheOscillatorAndSaysSoOnce) {
    st().DDScrystal = 125e6f;
    st().DDSclkOpt = 1;
    panel->setText("Text2", "7 MHz");
    window->oscillator().Command20_Click();
    window->oscillator().Command20_Click();
    EXPECT_TRUE(usb.calls.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("\"7 MHz\" is not a number"), std::string::npos);

    panel->setText("Text2", "7000000");
    window->oscillator().Command20_Click();
    EXPECT_EQ(usb.calls.size(), 16u);
}

TEST_F(MainWindowTest, AWordBeyondOneTurnOfPhaseIsRefusedNotWrapped) {
    // A reference of almost nothing, which the clock dialog accepts: the LO clamps to it and an
    // offset then asks for some 10^44 turns of phase.
    st().DDScrystal = 1e-30f;
    st().DDSclkOpt = 1;
    st().CalState = 20;
    panel->setCheckValue("Check10", 1);
    panel->setText("Text2", "7000000");
    window->oscillator().Command20_Click();
    window->oscillator().Command20_Click();
    EXPECT_TRUE(usb.calls.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "A DDS clock of 1E-30 Hz cannot tune to 7000000 Hz. The oscillator was not changed.");
    EXPECT_EQ(panel->text("Text2"), "7000000");

    st().DDScrystal = 125e6f;
    panel->setText("Text2", "7000000");
    window->oscillator().Command20_Click();
    EXPECT_EQ(usb.calls.size(), 16u);
}

// An LO above the clock is clamped to it either way; where the clock is only a setting (an
// SDR) the user is told once why and how to reach the LO, and nothing is said at the clock itself.
TEST_F(MainWindowTest, AnLoAboveTheClockIsExplainedOnlyWhereTheClockIsASetting) {
    struct Case {
        bool explains;
        const char* text;
        const char* textAfter;
        const char* message;  // "" for none
    };
    const Case cases[] = {
        {false, "433,920,000", "1.25E+08", ""},
        {true, "433,920,000", "1.25E+08",
         "The LO cannot go above the DDS clock of 125,000,000 Hz: 433,920,000 Hz was set to "
         "125,000,000 Hz. To reach it, open DDSclock, enter a crystal frequency of at least "
         "433,920,000 Hz, select x1 Multiplier and press Apply."},
        {true, "125,000,000", "125,000,000", ""},
    };
    st().DDScrystal = 125e6f;
    st().DDSclkOpt = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.explains ? " explained" : " on the board"));
        host.messages.clear();
        window->oscillator().setExplainsClamp(c.explains);
        panel->setText("Text2", c.text);
        window->oscillator().Command20_Click();
        EXPECT_EQ(panel->text("Text2"), c.textAfter);
        // Set Freq again on the clamped box: the clock is no longer exceeded.
        window->oscillator().Command20_Click();
        if (*c.message == '\0') {
            EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, c.message);
        }
    }
}

// A clock applied below the LO brings the LO down to it: where that is explained, the dialog the
// user is in says so on its message line, not in a box over it; the board's dialog says nothing.
TEST_F(MainWindowTest, AClockAppliedBelowTheLoIsExplainedInTheDialog) {
    for (const bool explains : {false, true}) {
        SCOPED_TRACE(explains ? "explained" : "on the board");
        st().DDScrystal = 1e9f;
        st().DDSclkOpt = 1;
        window->oscillator().setExplainsClamp(explains);
        panel->setText("Text2", "433,920,000");
        window->oscillator().Command20_Click();
        window->oscillator().menuDDS_Click();
        velmora::PanelModel& form = *window->oscillator().ddsClock().form();
        form.setText("Crystalfreq", "125000000");
        form.click("op1x1");
        form.click("cmdApply");
        EXPECT_EQ(panel->text("Text2"), "1.25E+08");
        EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
        EXPECT_EQ(form.captionOf("Label1"),
                  explains ? "The LO 433,920,000 Hz is above this clock: it was set to "
                             "125,000,000 Hz."
                           : "   ");
        form.click("cmdClose");
    }
}

TEST_F(MainWindowTest, SetAttnShiftsSevenBitsMostSignificantFirstAndLatches) {
    // As after a DDS load.
    dds().WClk = 1;
    dds().FqUd = 1;
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"0", {1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 9}},
        // 37 dB = 0100101: data bit 2 rides on every write until the next bit.
        {"37", {1, 3, 1, 7, 5, 3, 1, 3, 1, 7, 5, 3, 1, 7, 5, 13}},
    };
    for (const auto& [text, expected] : cases) {
        usb.calls.clear();
        panel->setText("Text12", text);
        window->oscillator().Command22_Click();
        EXPECT_EQ(portWrites(WR_P1), expected) << text;
    }
}

}  // namespace
}  // namespace apptest

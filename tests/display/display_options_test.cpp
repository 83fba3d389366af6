/*
 * Drives the display options through the panel's controls and checks what reaches the waterfall,
 * the chart and the host. The fixture's fakes record calls in order, so a test clicks a control
 * and then reads the latest property put, the panel's state or the messages shown. The relief
 * setting decides which direction options are enabled, and clearing it also resets the direction;
 * the tests follow those linked changes in both directions. Most tests call load() first, while
 * the start-up test runs Form_Load itself to see its puts.
 */
#include <string>

#include "core/main_window_fixture.h"

namespace apptest {
namespace {

using automation::Variant;
namespace wf = velmora::dispid::waterfall;

class DisplayOptions : public MainWindowTest {
  protected:
    // The last value put into a waterfall property.
    int16_t lastPut(automation::DispId id) const {
        // The value is the last argument of a put. With no put on record the result is -1, which
        // differs from the expected values here, so a missing call cannot pass for a put of 0.
        const auto calls = waterfall.callsOf(id);
        return calls.empty() ? int16_t{-1} : calls.back().args.back().toI2();
    }
};

TEST_F(DisplayOptions, StartUpRunsTheHandlersOfAFlatWaterfall) {
    window->acquisition().Form_Load();
    // Start-up's own assignments, then those of "3D" cleared and "TopTo Bottom".
    std::vector<std::pair<automation::DispId, int16_t>> puts;
    // Collects puts of any property in call order, so an extra, missing or reordered assignment
    // fails the comparison. The repeated pair is expected: the option handlers put the same values
    // again.
    for (const auto& call : waterfall.calls) {
        if (call.kind == automation::InvokeKind::PropertyPut)
            puts.emplace_back(call.id, call.args.back().toI2());
    }
    EXPECT_EQ(puts, (std::vector<std::pair<automation::DispId, int16_t>>{
                        {wf::ChartType, 0},
                        {wf::ChartDirection, 3},  // start-up
                        {wf::ChartType, 0},
                        {wf::ChartDirection, 3},  // Check1, Option4
                    }));
    EXPECT_EQ(panel->value("Check1"), 0);
    EXPECT_FALSE(panel->isEnabled("Option1"));
    EXPECT_TRUE(panel->isEnabled("Option4"));
    EXPECT_TRUE(panel->isSelected("Option4"));
}

TEST_F(DisplayOptions, StartUpOnAReliefWaterfallOffersTheSlope) {
    load();
    // Showing type 1 must set the check box, put the type and swap the enabled options together,
    // as a click on the box would.
    window->display().showChartType(1);
    EXPECT_EQ(panel->value("Check1"), 1);
    EXPECT_EQ(lastPut(wf::ChartType), 1);
    EXPECT_TRUE(panel->isEnabled("Option1"));
    EXPECT_FALSE(panel->isEnabled("Option4"));
}

TEST_F(DisplayOptions, ClearingReliefReturnsToTopToBottom) {
    load();
    panel->click("Check1");
    EXPECT_EQ(lastPut(wf::ChartType), 1);
    ASSERT_TRUE(panel->isEnabled("Option1"));
    // Needs a record without start-up's own direction puts, which would otherwise be found here.
    EXPECT_TRUE(waterfall.callsOf(wf::ChartDirection).empty()) << "the direction stays";

    panel->click("Option1");
    EXPECT_EQ(lastPut(wf::ChartDirection), 4);

    // The second click clears the box. Direction 4 belongs to Option1, which is now disabled, so
    // the handler must also put 3 and move the selection to Option4.
    panel->click("Check1");
    EXPECT_EQ(lastPut(wf::ChartType), 0);
    EXPECT_EQ(lastPut(wf::ChartDirection), 3);
    EXPECT_FALSE(panel->isEnabled("Option1"));
    EXPECT_TRUE(panel->isSelected("Option4"));
    EXPECT_FALSE(panel->isSelected("Option1"));
}

TEST_F(DisplayOptions, ColourScaleOptionsSetTheScalingMethod) {
    load();
    // The methods do not follow the order of the option numbers. Neighbouring cases expect
    // different values, so a click that puts nothing leaves the previous method and fails.
    for (const auto& [option, method] :
         {std::pair{"Option13", 2}, std::pair{"Option14", 0}, std::pair{"Option12", 1}}) {
        panel->click(option);
        EXPECT_EQ(lastPut(wf::ScalingMethod), method) << option;
    }
}

TEST_F(DisplayOptions, HelpAndAboutShowTheirTextsUnderTheProgramsTitle) {
    load();
    panel->click("menuHelp");
    // messageText() holds the latest text only, so it is read after each click; the host keeps
    // both messages.
    EXPECT_EQ(window->display().messageText(), "     See Readme Text File\r\n");
    panel->click("menuAbout");
    EXPECT_EQ(window->display().messageText(), "Version 1.0");
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "     See Readme Text File\r\n");
    EXPECT_EQ(host.messages[1].text, "Version 1.0");
    for (const auto& message : host.messages) {
        EXPECT_EQ(message.title, "Spectrum Analyzer Program");
        EXPECT_EQ(message.icon, velmora::MessageIcon::None);
    }
}

TEST_F(DisplayOptions, ClipboardItemsAskEachControlForItsCopy) {
    load();
    panel->click("menuClipboardChart");
    panel->click("menuClipBoardWaterfall");
    ASSERT_EQ(chart.callsOf(velmora::dispid::chart::CopyToClipboard).size(), 1u);
    // The kind is checked too, because a property access with the same id would also appear in
    // callsOf.
    EXPECT_EQ(chart.callsOf(velmora::dispid::chart::CopyToClipboard)[0].kind,
              automation::InvokeKind::Method);
    ASSERT_EQ(waterfall.callsOf(wf::Copy2Clipboard).size(), 1u);
    EXPECT_EQ(waterfall.callsOf(wf::Copy2Clipboard)[0].kind, automation::InvokeKind::Method);
}

}  // namespace
}  // namespace apptest

/*
 * Drives the main window through its buttons and form handlers and checks the outcome on the
 * recorded chart and USB calls, the counters of the fake sound input and the messages kept by the
 * fake host. All tests but the first begin with load(), and hooks such as chart.onCall or
 * sound->nextBuffer are set after it. A click on Command25 returns only when the run has ended, so
 * whatever is to stop it must be arranged before the click.
 */
#include <fstream>
#include <sstream>

#include "automation/error.h"
#include "main_window_fixture.h"

namespace apptest {
namespace {

namespace chart = velmora::dispid::chart;

TEST_F(MainWindowTest, StartUpSetsDefaultsConfiguresTheDisplaysAndLoadsTheHardware) {
    // The pens of channels 6 and 0 must be set before Form_Load, which copies them to channels 1
    // and 2. Ahead of `::` only namespaces and types are looked up, so `chart::` names the ids
    // while plain `chart` is the recording control.
    chart.values[std::to_string(chart::PLine) + "/6"] = automation::Variant::fromI4(0x00FF00);
    chart.values[std::to_string(chart::PLine) + "/0"] = automation::Variant::fromI4(0xFF0000);
    window->acquisition().Form_Load();

    EXPECT_EQ(panel->captionOf("Label19"), "- - - ");
    EXPECT_EQ(panel->text("Text11"), "8.2E+07");
    // No parameter file: the LO text comes from the start-up value.
    EXPECT_EQ(panel->text("Text2"), "125,000,000");
    EXPECT_EQ(panel->captionOf("Label15"), "125,000,000");
    EXPECT_TRUE(panel->isChecked("menuBlackHarris"));
    EXPECT_EQ(chain().windowStage.WinType, "BlackHarris");
    EXPECT_EQ(st().CalState, 10);
    EXPECT_TRUE(panel->isSelected("Option6"));
    EXPECT_TRUE(panel->isSelected("Option4"));
    EXPECT_FALSE(panel->isEnabled("Option1"));
    EXPECT_EQ(acq().hWaveIn, 0);
    // Start-up leaves the sound input alone; it is opened by the first pass.
    EXPECT_EQ(sound->openCount, 0);
    EXPECT_FLOAT_EQ(chain().windowStage.WinBlackHarris[0], 0.00006f);

    // The reference channel takes channel 6's pen, the live channel channel 0's.
    EXPECT_EQ(chart.values.at(std::to_string(chart::PLine) + "/1").toI4(), 0x00FF00);
    EXPECT_EQ(chart.values.at(std::to_string(chart::PLine) + "/2").toI4(), 0xFF0000);
    EXPECT_EQ(chart.values.at(std::to_string(chart::GridSpacingX)).toI2(), -2130);
    EXPECT_EQ(chart.values.at(std::to_string(chart::Ymax) + "/2").toI4(), 32767);

    // Selecting the 24 KHz span loads the LO, then ClrFreq, Set Attn and Set Freq follow:
    // 16 + 16 + 16 + 16 port writes, the first of them a port-1 write of 0.
    ASSERT_EQ(usb.calls.size(), 64u);
    // The ASSERT on the size ends the test before this access if no port write was recorded.
    EXPECT_EQ(usb.calls[0].id, velmora::dispid::usb::WR_P1);
    EXPECT_EQ(usb.calls[0].args[0].toI2(), 0);
}

TEST_F(MainWindowTest, StartWithoutSoundInputSaysSoOncePerClick) {
    load();
    sound->opens = false;
    panel->click("btnStart");
    panel->click("btnStart");
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "Wave input device did not open!");
    EXPECT_EQ(host.messages[0].title, "Darn!");
    EXPECT_EQ(host.messages[0].icon, velmora::MessageIcon::Exclamation);
    // openCount counts attempts, including failed ones. The handle stays 0 after a failure, so the
    // second click tries again and reports again.
    EXPECT_EQ(sound->openCount, 2);
    EXPECT_EQ(acq().hWaveIn, 0);
}

TEST_F(MainWindowTest, PassesKeepTheInputOpenUntilStop) {
    load();
    panel->click("btnStart");
    panel->click("btnStart");
    // The second click finds the input open and reuses it. Stop closes it and sets the handle to
    // 0, which is why the third click raises openCount to 2.
    EXPECT_EQ(sound->openCount, 1);
    EXPECT_EQ(sound->resetCount, 2);  // "Check2" resets after every buffer
    panel->click("btnStop");
    EXPECT_EQ(sound->closeCount, 1);
    EXPECT_EQ(acq().hWaveIn, 0);
    panel->click("btnStart");
    EXPECT_EQ(sound->openCount, 2);
}

TEST_F(MainWindowTest, RunLoopsUntilStopPressedDuringAPass) {
    load();
    // Queues the Stop for the fifth turn of events, while the click on Command25 below is still
    // running.
    host.atEventTurn(5, [this] { panel->click("btnStop"); });
    panel->click("Command25");

    EXPECT_EQ(st().RunFlag, 0);
    EXPECT_GE(chartTraces(), 2);
    for (const char* name : {"Command25", "cmdExit", "Command29", "Command24"}) {
        EXPECT_TRUE(panel->isEnabled(name)) << name;
    }
    EXPECT_EQ(panel->focus(), "Check3");
    EXPECT_EQ(sound->closeCount, 1);
}

// The loop's own turns of events are the odd ones: a Stop there ends the run before another
// pass, with the input closed.
TEST_F(MainWindowTest, StopInTheLoopsOwnTurnOfEventsStartsNoFurtherPass) {
    load();
    host.atEventTurn(3, [this] { panel->click("btnStop"); });
    panel->click("Command25");

    EXPECT_EQ(st().RunFlag, 0);
    EXPECT_EQ(chartTraces(), 1);
    // One open matched by one close shows that the loop does not reopen the input once Stop has
    // been handled.
    EXPECT_EQ(sound->openCount, 1);
    EXPECT_EQ(sound->closeCount, 1);
}

TEST_F(MainWindowTest, RunWithoutInputWaitsForStopWithoutSpinning) {
    load();
    sound->opens = false;
    host.atEventTurn(10, [this] { panel->click("btnStop"); });
    panel->click("Command25");
    // The run reports the failed opening once, although it keeps turning until Stop arrives at
    // turn 10; separate clicks on btnStart would each report it.
    EXPECT_EQ(host.messages.size(), 1u);
    // At least nine waits before the Stop at turn 10 mean that the loop pauses between its turns.
    EXPECT_GE(host.waitCount, 9);
    EXPECT_EQ(st().RunFlag, 0);
}

TEST_F(MainWindowTest, DeadInputEndsThePassAndStopsTheRunWithOneMessage) {
    load();
    int buffers = 0;
    sound->nextBuffer = [&buffers] {
        // Calls 1 and 2 deliver 2048 silent samples, later calls an empty buffer. Two traces are
        // therefore drawn, and the third pass ends the run.
        return ++buffers <= 2 ? std::vector<int16_t>(2048, 0) : std::vector<int16_t>{};
    };
    panel->click("Command25");
    EXPECT_EQ(st().RunFlag, 0);
    EXPECT_EQ(chartTraces(), 2);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("run was stopped"), std::string::npos);
    EXPECT_TRUE(panel->isEnabled("Command25"));
}

TEST_F(MainWindowTest, ControlErrorInAHandlerIsReportedAndTheWindowGoesOn) {
    load();
    chart.onCall = [](const RecordingControl::Call& call) {
        if (call.id == chart::Chart)
            throw automation::AutomationError(13, "Type mismatch");
    };
    panel->click("btnStart");
    ASSERT_EQ(host.messages.size(), 1u);
    // The message is put together from the handler's name, the error's number and its text.
    EXPECT_EQ(host.messages[0].text, "btnStart_Click: error 13: Type mismatch");
}

TEST_F(MainWindowTest, ControlErrorDuringRunEndsTheRunAsStopWould) {
    load();
    int traces = 0;
    chart.onCall = [&traces](const RecordingControl::Call& call) {
        // The id is tested first, so only Chart calls are counted: two traces succeed and the
        // third throws in the middle of the run.
        if (call.id == chart::Chart && ++traces == 3)
            throw automation::AutomationError(13, "Type mismatch");
    };
    panel->click("Command25");
    EXPECT_EQ(st().RunFlag, 0);
    EXPECT_EQ(acq().hWaveIn, 0);
    EXPECT_EQ(sound->closeCount, 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Command25_Click: error 13: Type mismatch");
    for (const char* name : {"Command25", "cmdExit", "Command29", "Command24", "btnStart"})
        EXPECT_TRUE(panel->isEnabled(name)) << name;
}

TEST_F(MainWindowTest, InputThatDoesNotOpenTellsTheErrorStreamWhy) {
    load();
    sound->opens = false;
    ::testing::internal::CaptureStderr();
    panel->click("btnStart");
    // Fetching the text also ends the capture, so it has to follow the click whose output is
    // wanted.
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("no device"), std::string::npos) << errors;
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Wave input device did not open!");
}

TEST_F(MainWindowTest, ExitStopsSavesTheParametersAndEnds) {
    load();
    panel->setText("Text2", "24,456,897");
    panel->setText("Text4", "500,000");
    panel->setText("Text9", "3,500,000");
    panel->setText("Text10", "7,000,000");
    panel->setText("Text11", "82,000,000");
    // Opens the input, so that Form_Unload has something to close.
    panel->click("btnStart");
    window->acquisition().Form_Unload();
    EXPECT_TRUE(host.ended);
    EXPECT_EQ(sound->closeCount, 1);

    // Binary mode leaves the line ends unconverted, as the expected text spells out each \r\n.
    std::ifstream in(folder_ / "SAinit", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    // Numbers are written with six significant digits: 24,456,897 becomes 2.44569E+07, while
    // 500,000 fits and stays 500000.
    EXPECT_EQ(content.str(),
              "2.44569E+07\r\n1.25E+08\r\n1\r\n500000\r\n3500000\r\n7000000\r\n8.2E+07\r\n");

    // Recalling it keeps seven digits of the LO.
    window->files().Command12_Click();
    // 2.44569E+07 reads back as 24,456,900, so the LO returns 3 Hz higher than it was entered.
    EXPECT_EQ(panel->text("Text2"), "24,456,900");
    EXPECT_EQ(panel->captionOf("Label15"), "24,456,900");
    EXPECT_EQ(panel->text("Text11"), "8.2E+07");
}

TEST_F(MainWindowTest, WindowMenuChecksExactlyOneItem) {
    load();
    const std::pair<const char*, const char*> items[] = {
        {"menuHahn", "Hahn"}, {"menuBlackman", "Blackman"}, {"menuBlackHarris", "BlackHarris"}};
    for (const auto& [item, winType] : items) {
        panel->click(item);
        EXPECT_EQ(chain().windowStage.WinType, winType);
        for (const auto& [other, unused] : items) {
            // Each of the three clicks checks all three items, so a mark left on the previous item
            // fails as surely as one missing from the new item.
            EXPECT_EQ(panel->isChecked(other), std::string(other) == item) << item;
        }
    }
}

}  // namespace
}  // namespace apptest

/*
 * Checks the two ways a scan ends before it has begun: an unusable range or threshold, and a sound
 * input that does not open. In both, Command29 must read "Scan" again and Command25 must be
 * enabled. The open count tells them apart, since a refused entry never gets as far as the sound
 * input.
 */
#include "core/main_window_fixture.h"

namespace apptest {
namespace {

// Texts typed into Text7, Text8 and Text3, and the message they must lead to.
struct RefusedScan {
    const char* start;
    const char* end;
    const char* threshold;
    const char* message;
};

TEST_F(MainWindowTest, ScanRefusesRangesAndThresholdsAndStops) {
    load();
    const RefusedScan cases[] = {
        {"15E06", "7E06", "-30", "Not valid frequency range!"},
        {"7E06", "abc", "-30", "Not valid frequency range!"},
        // The leading numbers pass (0 and 15E06), but there is no start to scan from.
        {"abc", "15E06", "-30", "Not valid frequency range!"},
        {"7E06", "15E06", "1", "Not valid dB range!"},
        {"7E06", "15E06", "-91", "Not valid dB range!"},
    };
    for (const RefusedScan& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.threshold);
        // The cases share one window, so old messages would spoil the count of one.
        host.messages.clear();
        // Pretends a scan is waiting at Next. From an idle state the checks below would pass even
        // if Stop had not run.
        st().ScanNext = -1;
        panel->setCaptionOf("Command29", "Next");
        panel->setText("Text7", c.start);
        panel->setText("Text8", c.end);
        panel->setText("Text3", c.threshold);
        panel->click("Command29");
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].title, "Try again!");
        EXPECT_EQ(host.messages[0].icon, velmora::MessageIcon::Exclamation);
        // The group's Stop ran: no pending Next, Run enabled again, no pass made.
        EXPECT_EQ(st().ScanNext, 0);
        EXPECT_EQ(panel->captionOf("Command29"), "Scan");
        EXPECT_TRUE(panel->isEnabled("Command25"));
        // Stays 0 over all cases, as the entries are checked before the device is opened.
        EXPECT_EQ(sound->openCount, 0);
    }
}

TEST_F(MainWindowTest, ScanEndsWhenTheSoundInputDoesNotOpen) {
    load();
    // Makes the test's sound input refuse; the range and threshold are those left by start-up,
    // which pass the checks.
    sound->opens = false;
    panel->click("Command29");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Wave input device did not open!");
    // One attempt, with no retry after the failure.
    EXPECT_EQ(sound->openCount, 1);
    EXPECT_EQ(st().RunFlag, 0);
    EXPECT_EQ(panel->captionOf("Command29"), "Scan");
    EXPECT_TRUE(panel->isEnabled("Command25"));
}

}  // namespace
}  // namespace apptest

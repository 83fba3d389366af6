/*
 * Drives the LO text box through its step, multiply and memory buttons and checks the text left in
 * it together with what reaches the DDS. The table test runs a list of clicks on one started
 * window and compares texts and captions; the tests after it cover the load itself, refused texts
 * and the memories. Each test runs load() first, then sets Text2, then clicks. The recorded USB
 * calls and host messages pile up over a test, so a check that nothing was sent needs an empty or
 * freshly cleared list.
 */
#include <string>
#include <vector>

#include "core/main_window_fixture.h"

namespace apptest {
namespace {

using velmora::dispid::usb::WR_P0;

// The clicks run in order on one panel, so each works on the LO text and captions that the one
// before it left.
struct TuningCase {
    const char* what;
    const char* lo;  // the LO text before the clicks
    std::vector<const char*> clicks;
    const char* loAfter;
    const char* x2Caption;
    const char* x3Caption;
    const char* message;  // Text1 afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TuningCase. A failing case is then reported by its description and not as raw bytes.
void PrintTo(const TuningCase& c, std::ostream* os) {
    *os << c.what;
}

// What Text1 holds when none of the clicks has reported anything there.
constexpr const char* kDesignMessage = "Text1\r\n";

class LoTuning : public MainWindowTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(LoTuning, ChangesTheLoTextAndItsButtons) {
    const TuningCase& c = GetParam();
    load();
    panel->setText("Text2", c.lo);
    for (const char* button : c.clicks)
        panel->click(button);

    EXPECT_EQ(panel->text("Text2"), c.loAfter);
    EXPECT_EQ(panel->captionOf("Command3"), c.x2Caption);
    EXPECT_EQ(panel->captionOf("Command1"), c.x3Caption);
    EXPECT_EQ(panel->text("Text1"), c.message);
    // The streamed text is evaluated only when the check fails, that is when there is a message,
    // so index 0 exists.
    EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
}

// The clock is 125 MHz after start-up, so 50 MHz times 3 (150 MHz) is refused while times 2 (100
// MHz) passes. Above 2^24 a Single holds only even integers, hence 24,456,996. Undo does not
// restore a remembered value: 1,000,000 doubles to 2,000,000, the step makes it 2,100,000, and
// halving gives 1,050,000. Test names use the index because GoogleTest does not allow the spaces
// of the descriptions in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoTuning,
    ::testing::Values(
        // Single precision: 24,456,997 is not a Single; the nearest even one is.
        TuningCase{"single precision",
                   "24,456,897",
                   {"Command5"},
                   "24,456,996",
                   "X2",
                   "X3",
                   kDesignMessage},
        TuningCase{"small step", "500,000", {"Command5"}, "500,100", "X2", "X3", kDesignMessage},
        TuningCase{
            "to zero gives an empty text", "100", {"Command6"}, "", "X2", "X3", kDesignMessage},
        TuningCase{"up row",
                   "7,000,000",
                   {"Command4", "Command9", "Command7", "Command5"},
                   "7,111,100",
                   "X2",
                   "X3",
                   kDesignMessage},
        TuningCase{"down row",
                   "7,000,000",
                   {"Command14", "Command10", "Command8", "Command6"},
                   "6,888,900",
                   "X2",
                   "X3",
                   kDesignMessage},
        TuningCase{"X3 above the clock is refused",
                   "50,000,000",
                   {"Command1"},
                   "50,000,000",
                   "X2",
                   "X3",
                   "Freq too high"},
        TuningCase{"X2 above the clock is refused",
                   "70,000,000",
                   {"Command3"},
                   "70,000,000",
                   "X2",
                   "X3",
                   "Freq to high"},
        TuningCase{"X2 up to the fold",
                   "50,000,000",
                   {"Command3"},
                   "100,000,000",
                   "Back2",
                   "X3",
                   kDesignMessage},
        TuningCase{"Back2 undoes",
                   "50,000,000",
                   {"Command3", "Command3"},
                   "50,000,000",
                   "X2",
                   "X3",
                   kDesignMessage},
        TuningCase{"X2 and X3 are independent",
                   "10,000,000",
                   {"Command3", "Command1", "Command3"},
                   "30,000,000",
                   "X2",
                   "Back3",
                   kDesignMessage},
        TuningCase{"undo divides the LO as it is now",
                   "1,000,000",
                   {"Command3", "Command4", "Command3"},
                   "1,050,000",
                   "X2",
                   "X3",
                   kDesignMessage}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Both clicks share one call list, so the refused X3 must leave it empty for the count after X2 to
// mean one load.
TEST_F(MainWindowTest, HarmonicLoadsTheDdsOnlyWhenItChangesTheLo) {
    load();
    panel->setText("Text2", "50,000,000");
    panel->click("Command1");
    EXPECT_TRUE(usb.calls.empty());

    panel->click("Command3");
    // 100 MHz folds about the 125 MHz clock: the DDS makes 25 MHz and runs on the image.
    EXPECT_EQ(dds().LoInverted, -1);
    // 125 MHz - 100 MHz = 25 MHz.
    EXPECT_DOUBLE_EQ(dds().LoEntry, 25000000);
    // One load puts five bytes on this port: the control byte and the four bytes of the tuning
    // word.
    EXPECT_EQ(portWrites(WR_P0).size(), 5u);
}

// The step leaves the box empty, yet this must count as 0 Hz and be loaded, not be refused as a
// text that is no number.
TEST_F(MainWindowTest, StepToZeroLoadsZeroHertz) {
    load();
    panel->setText("Text2", "100");
    panel->click("Command6");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(dds().TuneHex, "00000000");
    EXPECT_EQ(portWrites(WR_P0).size(), 5u);
}

TEST_F(MainWindowTest, StepOnALoThatIsNoNumberIsRefused) {
    load();
    panel->setText("Text2", "7 MHz");
    // Each click reports for itself, which gives two messages, whereas repeating Command20 on the
    // same bad text reports once.
    for (const char* button : {"Command5", "Command3"}) {
        panel->click(button);
        EXPECT_EQ(panel->text("Text2"), "7 MHz");
    }
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text,
              "The LO frequency \"7 MHz\" is not a number. The oscillator was not changed.");
    // A refused X2 must not turn into Back2, or the next click would divide an LO that was never
    // doubled.
    EXPECT_EQ(panel->captionOf("Command3"), "X2");
    EXPECT_TRUE(usb.calls.empty());
}

// The message quotes a short, escaped piece of the text, however long or odd the text is.
TEST_F(MainWindowTest, ALongLoTextIsQuotedShort) {
    load();
    panel->setText("Text2", std::string(100000, '9') + "\x01");
    panel->click("Command5");
    ASSERT_EQ(host.messages.size(), 1u);
    // The quote stops after 32 characters and the dots stand outside the closing quote mark, so
    // the control character at the end falls beyond the cut.
    EXPECT_EQ(host.messages[0].text, "The LO frequency \"" + std::string(32, '9') +
                                         "\"... is not a number. The oscillator was not changed.");
}

TEST_F(MainWindowTest, MemoriesKeepTheTextAsTyped) {
    load();
    // Start-up writes the memories in the plain form of a Single.
    EXPECT_EQ(panel->text("Text11"), "8.2E+07");
    // Recalling copies the text unchanged, without adding thousands separators, and loads the DDS
    // at once. 82 MHz lies above half the clock, so it folds to 43 MHz and the LO is inverted.
    panel->click("Command23");
    EXPECT_EQ(panel->text("Text2"), "8.2E+07");
    EXPECT_DOUBLE_EQ(dds().LoEntry, 125000000.0 - 82000000.0);
    EXPECT_EQ(dds().LoInverted, -1);

    panel->setText("Text2", "14,200,000");
    // The recall above has loaded the DDS; without clearing, the check after the store would see
    // those calls.
    usb.calls.clear();
    panel->click("Command15");
    EXPECT_EQ(panel->text("Text9"), "14,200,000");
    EXPECT_TRUE(usb.calls.empty());  // storing does not touch the DDS

    // A different LO, so that the text found after the recall can only have come from the memory.
    panel->setText("Text2", "1");
    panel->click("Command16");
    EXPECT_EQ(panel->text("Text2"), "14,200,000");
    EXPECT_DOUBLE_EQ(dds().LoEntry, 14200000);
    // Text2 still holds the recalled 14,200,000, which these buttons store in the other three
    // boxes.
    for (const char* store : {"Command2", "Command17", "Command18"})
        panel->click(store);
    for (const char* box : {"Text4", "Text10", "Text11"})
        EXPECT_EQ(panel->text(box), "14,200,000");
}

}  // namespace
}  // namespace apptest

#include <sstream>

#include "core/control_ids.h"
#include "remote_fixture.h"

namespace remotetest {
namespace {

using velmora::dispid::usb::WR_P0;

// Setting a frequency is "Set Freq" on the typed text: the grouped text in the LO box and the
// DDS word loaded from it. Short, long and extended forms do the same.
TEST_F(RigControlTest, SetFreqWritesTheLoTextAndRunsSetFreq) {
    struct Case {
        const char* request;
        const char* reply;
        const char* text;
    };
    const Case cases[] = {
        {"F 7100000", "RPRT 0\n", "7,100,000"},
        {"\\set_freq 24456897.000000", "RPRT 0\n", "24,456,897"},
        {"+F 3.5E6", "set_freq: 3.5E6\nRPRT 0\n", "3,500,000"},
        {";\\set_freq 0", "set_freq: 0;RPRT 0\n", "0"},
        {"F 125000000", "RPRT 0\n", "125,000,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        usb.calls.clear();
        EXPECT_EQ(ask(c.request), c.reply);
        EXPECT_EQ(panel->text("Text2"), c.text);
        // The five bytes of a load went to the board.
        EXPECT_EQ(portWrites(WR_P0).size(), 5u);
    }
    // The word of the first case, computed as the click computes it.
    ask("F 24456897");
    EXPECT_EQ(dds().TuneHex, "32167526");
    EXPECT_TRUE(host.messages.empty());
}

// A frequency the DDS cannot make, or no number, is refused and changes nothing.
TEST_F(RigControlTest, BadFrequenciesAreRefused) {
    const char* requests[] = {"F",     "F abc",  "F -1",        "F 125000001", "F 7e6x", "F nan",
                              "F inf", "F 0x10", "F 7,100,000", "\\set_freq",  "+F 1e12"};
    const std::string before = panel->text("Text2");
    for (const char* request : requests) {
        SCOPED_TRACE(request);
        usb.calls.clear();
        const std::string reply = ask(request);
        EXPECT_EQ(reply.substr(reply.rfind("RPRT")), "RPRT -1\n");
        EXPECT_EQ(panel->text("Text2"), before);
        EXPECT_TRUE(usb.calls.empty());
    }
    EXPECT_TRUE(host.messages.empty());
}

// With the clock multiplier on, the DDS makes up to six times the crystal.
TEST_F(RigControlTest, TheLimitIsTheDdsClock) {
    st().DDSclkOpt = 6;
    st().DDScrystal = 30000000;
    EXPECT_EQ(ask("F 150000000"), "RPRT 0\n");
    EXPECT_EQ(ask("F 180000001"), "RPRT -1\n");
    EXPECT_NE(ask("\\dump_state").find("0.000000 180000000.000000 "), std::string::npos);
}

TEST_F(RigControlTest, GetFreqReadsTheLoText) {
    panel->setText("Text2", "7,000,000");
    EXPECT_EQ(ask("f"), "7000000\n");
    EXPECT_EQ(ask("+\\get_freq"), "get_freq:\nFrequency: 7000000\nRPRT 0\n");
    EXPECT_EQ(ask("|f"), "get_freq:|Frequency: 7000000|RPRT 0\n");
    EXPECT_EQ(ask(" + f "), "get_freq:\nFrequency: 7000000\nRPRT 0\n");
    panel->setText("Text2", "seven");
    EXPECT_EQ(ask("f"), "RPRT -9\n");
}

// STRENGTH is the peak of the last trace in whole dB.
TEST_F(RigControlTest, StrengthIsThePeakOfTheTrace) {
    st().Shown.levels.fill(3277);    // -90 dB
    st().Shown.levels[200] = 22937;  // -30.0003 dB
    EXPECT_EQ(ask("l STRENGTH"), "-30\n");
    EXPECT_EQ(ask("+\\get_level STRENGTH"), "get_level: STRENGTH\nLevel Value: -30\nRPRT 0\n");
    EXPECT_EQ(ask("l ?"), "STRENGTH\n");
    EXPECT_EQ(ask("l RFPOWER"), "RPRT -11\n");
    EXPECT_EQ(ask("l"), "RPRT -1\n");
}

// The trace: 512 levels in dB on one line.
TEST_F(RigControlTest, TraceIsOneLineOf512Levels) {
    for (int i = 0; i <= 511; ++i)
        st().Shown.levels[i] = static_cast<int16_t>(i * 64);
    const std::string reply = ask("\\velmora_get_trace");
    ASSERT_EQ(reply.back(), '\n');
    EXPECT_EQ(reply.find('\n'), reply.size() - 1);
    std::istringstream levels(reply);
    std::vector<double> values;
    for (double v; levels >> v;)
        values.push_back(v);
    ASSERT_EQ(values.size(), 512u);
    EXPECT_DOUBLE_EQ(values[0], -100.0);
    EXPECT_NEAR(values[511], 511 * 64 / 327.67 - 100, 0.005);
    EXPECT_EQ(ask("+\\velmora_get_trace").rfind("velmora_get_trace:\nTrace: -100.00 -99.80 ", 0),
              0u);
}

// A span is chosen by its caption, blanks and case aside, as a click on its option does.
TEST_F(RigControlTest, SpanIsSelectedByItsCaption) {
    struct Case {
        const char* caption;
        const char* option;
        int state;
    };
    const Case cases[] = {
        {" 192 KHz", "Option20", 900},
        {"12 .2 MHz", "Option3", 100},
        {"12.2 mhz", "Option3", 100},
        {"48 KHz", "Option7", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(ask(std::string("\\velmora_set_span ") + c.caption), "RPRT 0\n");
        EXPECT_TRUE(panel->isSelected(c.option));
        EXPECT_EQ(st().CalState, c.state);
    }
    EXPECT_EQ(ask("\\velmora_get_span"), "48 KHz\n");
    ask("\\velmora_set_span 192 KHz");
    EXPECT_EQ(ask("+\\velmora_get_span"), "velmora_get_span:\nSpan:  192 KHz\nRPRT 0\n");
    // A wide span sets its options as its click does.
    EXPECT_EQ(panel->value("Check5"), 1);
    EXPECT_FALSE(panel->isEnabled("Option2"));
    EXPECT_EQ(ask("\\velmora_set_span 20 KHz"), "RPRT -1\n");
    EXPECT_EQ(ask("\\velmora_set_span"), "RPRT -1\n");
}

// Run starts after the answer has gone out (its loop would hold the answer); Stop at once.
TEST_F(RigControlTest, RunIsClickedLaterAndStopAtOnce) {
    EXPECT_EQ(ask("\\velmora_set_run 1"), "RPRT 0\n");
    EXPECT_EQ(later, std::vector<std::string>{"Command25"});
    EXPECT_EQ(ask("\\velmora_get_run"), "0\n");
    st().RunFlag = 1;
    // A Run whose input did not open makes no pass: no trace comes, so it is not reported.
    EXPECT_EQ(ask("\\velmora_get_run"), "0\n");
    window->acquisition().state().hWaveIn = 1;
    EXPECT_EQ(ask("\\velmora_get_run"), "1\n");
    EXPECT_EQ(ask("\\velmora_set_run 1"), "RPRT 0\n");
    EXPECT_EQ(later.size(), 1u);
    EXPECT_EQ(ask("\\velmora_set_run 0"), "RPRT 0\n");
    EXPECT_EQ(st().RunFlag, 0);
    EXPECT_EQ(ask("\\velmora_set_run yes"), "RPRT -1\n");
    // While a scan runs, Run is disabled and the request refused.
    panel->setEnabled("Command25", false);
    EXPECT_EQ(ask("\\velmora_set_run 1"), "RPRT -9\n");
}

// What a client needs to connect, and what it does not get.
TEST_F(RigControlTest, ConnectionRequestsAndTheRest) {
    EXPECT_EQ(ask("\\chk_vfo"), "0\n");
    const std::string state = ask("\\dump_state");
    EXPECT_EQ(state.rfind("1\n2\n0\n0.000000 125000000.000000 0x2 -1 -1 0x1 0x0\n", 0), 0u);
    EXPECT_NE(state.find("\n0x40000000\n"), std::string::npos);
    EXPECT_EQ(state.substr(state.size() - 6), "\ndone\n");
    EXPECT_EQ(ask("\\get_powerstat"), "1\n");

    for (const char* request :
         {"M USB 2400", "V VFOB", "\\dump_caps", "\\velmora_format_disk", "Z", "\\", "+T 1"}) {
        SCOPED_TRACE(request);
        const std::string reply = ask(request);
        EXPECT_EQ(reply.substr(reply.rfind("RPRT")), "RPRT -11\n");
    }
    EXPECT_EQ(ask("+M USB 2400"), "M: USB 2400\nRPRT -11\n");
    EXPECT_EQ(ask("+s"), "get_split_vfo:\nSplit: 0\nTX VFO: VFOA\nRPRT 0\n");

    for (const char* quit : {"q", "Q", "\\quit"}) {
        const velmora::remote::RigReply reply = rig.execute(quit);
        EXPECT_EQ(reply.text, "RPRT 0\n");
        EXPECT_TRUE(reply.endSession);
    }
    EXPECT_FALSE(rig.execute("f").endSession);
}

}  // namespace
}  // namespace remotetest

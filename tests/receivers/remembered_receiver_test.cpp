/*
 * Checks how a receiver is turned into a line of text and back, how the list of receivers to pick
 * from is built, and which receiver opens when the command line and the remembered text are
 * weighed. The text form links the three: list entries are sent through receiverSetting and
 * receiverOfSetting, and the opening test names the receiver it got by its setting. The list tests
 * pass the found devices in as plain data and so need no hardware. Only the opening test uses the
 * folder fixture, since its rows open files such as tone.sigmf-meta.
 */
#include "receivers/remembered_receiver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "receiver_folder.h"
#include "receivers/available_receivers.h"
#include "receivers/receiver_setting.h"

namespace {

using velmora::receivers::AvailableReceiver;
using velmora::receivers::ReceiverError;
using velmora::receivers::ReceiverKind;
using velmora::receivers::ReceiverOptions;
namespace receivers = velmora::receivers;

// Leaves the other options at their defaults, as the two helpers below do, so that a single option
// decides the receiver.
ReceiverOptions soapyOptions(const std::string& args) {
    ReceiverOptions options;
    options.soapy = args;
    return options;
}

ReceiverOptions replayOptions(const std::string& path) {
    ReceiverOptions options;
    options.replay = path;
    return options;
}

ReceiverOptions demoOptions() {
    ReceiverOptions options;
    options.demo = true;
    return options;
}

// Every receiver comes back from its setting as it was; what only this run uses (the scene, the
// settling time, the sound card, which has its own setting) is not part of it.
TEST(ReceiverSetting, EveryReceiverComesBackFromItsText) {
    struct RoundTrip {
        ReceiverOptions options;
        const char* text;
    };
    // These three carry an option the text leaves out, so they share the text of their plain form:
    // scene gives "demo" just as demoOptions() does.
    ReceiverOptions scene = demoOptions();
    scene.sceneFile = "world.scene";
    ReceiverOptions card;
    card.audioDevice = "hw:1";
    ReceiverOptions settled = soapyOptions("driver=rtlsdr");
    settled.settle = std::chrono::microseconds(20000);
    const RoundTrip cases[] = {
        {ReceiverOptions{}, "board"},
        {card, "board"},
        {demoOptions(), "demo"},
        {scene, "demo"},
        {soapyOptions("driver=remote,remote=192.168.1.20:55132"),
         "soapy:driver=remote,remote=192.168.1.20:55132"},
        {settled, "soapy:driver=rtlsdr"},
        {replayOptions("/home/me/my band: 40 m.sigmf-meta"),
         "replay:/home/me/my band: 40 m.sigmf-meta"},
    };
    // Options to text, text to options, and to text again. The recording's path has a colon of its
    // own, so only the first colon may separate the kind from the rest.
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(receivers::receiverSetting(c.options), c.text);
        const std::optional<ReceiverOptions> back = receivers::receiverOfSetting(c.text);
        // Stops here on an empty result, because the lines below dereference it.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(receivers::receiverSetting(*back), c.text);
        EXPECT_EQ(back->demo, c.options.demo);
        EXPECT_EQ(back->soapy, c.options.soapy);
        EXPECT_EQ(back->replay, c.options.replay);
        // The scene, card and settled rows went in with one of these set; here it must be gone.
        EXPECT_TRUE(back->sceneFile.empty() && back->audioDevice.empty() && !back->settle);
    }
    // Near misses: a kind with nothing after its colon, another case, a trailing space and an
    // unknown kind. None may be taken for the receiver it resembles.
    for (const char* text : {"", "soapy:", "replay:", "Demo", "board ", "sdr:driver=rtlsdr"})
        EXPECT_FALSE(receivers::receiverOfSetting(text).has_value()) << '"' << text << '"';
}

// A sound card counts as choosing a receiver, although its setting is "board", the same as that of
// default options, which choose none. The answer therefore has to come from the options and cannot
// be read off the setting's text.
TEST(ReceiverSetting, OnlyAReceiverOptionOfTheCommandLineWinsOverTheOneRemembered) {
    ReceiverOptions card;
    card.audioDevice = "hw:1";
    EXPECT_FALSE(receivers::choosesReceiver(ReceiverOptions{}));
    for (const ReceiverOptions& options :
         {demoOptions(), soapyOptions("driver=rtlsdr"), replayOptions("a.sigmf-meta"), card})
        EXPECT_TRUE(receivers::choosesReceiver(options)) << receivers::receiverSetting(options);
}

// Joins label and detail into one string per entry, so that a single comparison covers the number
// of entries, their order and both texts.
std::vector<std::string> labelsOf(const std::vector<AvailableReceiver>& list) {
    std::vector<std::string> labels;
    for (const AvailableReceiver& entry : list)
        labels.push_back(entry.label + " | " + entry.detail);
    return labels;
}

TEST(ReceiverList, ListsTheBoardEachSdrARecordingAndTheSimulatedReceiver) {
    const std::vector<soapy::FoundDevice> sdrs = {
        {"Generic RTL2832U OEM :: 00000001", "driver=rtlsdr,serial=00000001"},
        {"Airspy", "driver=airspy"},
    };
    // No board was found and the options in use are the defaults, so the list gains no entry for a
    // receiver in use, while the board is still listed as not connected.
    const std::vector<AvailableReceiver> list =
        receivers::receiverList({}, sdrs, ReceiverOptions{});
    EXPECT_EQ(labelsOf(list),
              (std::vector<std::string>{
                  "Receiver board and sound card | board not connected; Misc > Sound Input... "
                  "chooses the card",
                  "SDR Generic RTL2832U OEM :: 00000001 | driver=rtlsdr,serial=00000001",
                  "SDR Airspy | driver=airspy",
                  "Recording... | a SigMF recording, chosen next",
                  "Simulated receiver | built in: a scene of signals, no hardware",
              }));
    // Each entry chooses its own receiver, through its setting as the window keeps it; the
    // recording's entry asks for its file first.
    for (const AvailableReceiver& entry : list) {
        SCOPED_TRACE(entry.label);
        // This entry has no path yet, so there is no receiver to send through the setting.
        if (entry.label == "Recording...") {
            EXPECT_TRUE(entry.options.replay.empty());
            continue;
        }
        const std::optional<ReceiverOptions> chosen =
            receivers::receiverOfSetting(receivers::receiverSetting(entry.options));
        ASSERT_TRUE(chosen.has_value());
        // Both comparisons work in two directions: demo is set for the simulated receiver and for
        // no other entry, and likewise the arguments for an SDR. The board's entry must have
        // neither.
        EXPECT_EQ(chosen->demo, entry.kind == ReceiverKind::Simulated);
        EXPECT_EQ(!chosen->soapy.empty(), entry.kind == ReceiverKind::Sdr);
    }
    // Index 2 is the second SDR, after the board and the first one. The arguments must be in the
    // options that open it, not just in the detail shown.
    EXPECT_EQ(list[2].options.soapy, "driver=airspy");
}

TEST(ReceiverList, TheBoardSaysWhetherItIsReady) {
    const hid::FoundBoard ready{"/dev/hidraw1", 0x5DC, ""};
    const hid::FoundBoard locked{"/dev/hidraw0", 0x5DC, "Permission denied"};
    EXPECT_EQ(receivers::boardState({}), "not connected");
    EXPECT_EQ(receivers::boardState({locked}), "cannot be opened: Permission denied");
    // One board that opens is enough: the locked one comes first in the list, yet its error is not
    // reported.
    EXPECT_EQ(receivers::boardState({locked, ready}), "ready");
}

// The receiver in use is offered even where the search does not find it: an SDR by arguments of
// its own (a remote one, or one already open) and the recording replayed.
TEST(ReceiverList, TheReceiverInUseIsListedWhereTheSearchMissesIt) {
    const std::vector<soapy::FoundDevice> sdrs = {{"Airspy", "driver=airspy"}};
    // Keeps the list's order, so the checks below also fix where the SDR in use stands.
    const auto sdrsOf = [](const std::vector<AvailableReceiver>& list) {
        std::vector<std::string> args;
        for (const AvailableReceiver& entry : list) {
            if (entry.kind == ReceiverKind::Sdr)
                args.push_back(entry.options.soapy);
        }
        return args;
    };
    // The arguments in use equal those of a found device, so it is listed once and not twice.
    EXPECT_EQ(sdrsOf(receivers::receiverList({}, sdrs, soapyOptions("driver=airspy"))),
              std::vector<std::string>{"driver=airspy"});
    // These arguments match no found device, so they get an entry of their own, ahead of the found
    // ones.
    EXPECT_EQ(sdrsOf(receivers::receiverList({}, sdrs, soapyOptions("driver=remote,remote=h"))),
              (std::vector<std::string>{"driver=remote,remote=h", "driver=airspy"}));

    const std::vector<AvailableReceiver> list =
        receivers::receiverList({}, {}, replayOptions("/data/band.sigmf-meta"));
    // The label shortens the path to its file name and the detail keeps it whole. The entry stands
    // directly after the board.
    EXPECT_EQ(labelsOf(list)[1], "Recording band.sigmf-meta | in use: /data/band.sigmf-meta");
    EXPECT_EQ(list[1].options.replay, "/data/band.sigmf-meta");
    // The entry that asks for a file stays, so another recording can still be chosen while one is
    // replayed.
    EXPECT_EQ(list[2].label, "Recording...");
}

using RememberedReceiver = receiverstest::ReceiverFolder;

struct OpenCase {
    const char* what;
    ReceiverOptions given;
    const char* remembered;
    // True stands for a window a user watches, where a remembered receiver that does not open may
    // be replaced; false for a script, where it is refused.
    bool fallBack;
    std::optional<ReceiverKind> kind;  // none: refused
    const char* opens;                 // the setting of the receiver opened
    const char* missing;               // what the window or the refusal says; "" for nothing
};

// The command line wins; else the receiver remembered opens. One that does not is replaced by
// the simulated receiver in a window a user watches, saying which and why, and refused
// elsewhere, saying the same; a wrong receiver of the command line is refused as it always was.
TEST_F(RememberedReceiver, OpensTheCommandLinesElseTheRememberedElseSaysWhyNot) {
    // Shared by the watched row and the script's row, which proves that replacement and refusal
    // give the same reason.
    const char* const goneRecording =
        "The receiver chosen last time, replay of gone.sigmf-meta, does not open: "
        "gone.sigmf-meta: No such file or directory";
    const OpenCase cases[] = {
        {"nothing remembered", {}, "", true, ReceiverKind::Board, "board", ""},
        {"the command line over the remembered", demoOptions(), "replay:tone.sigmf-meta", false,
         ReceiverKind::Simulated, "demo", ""},
        {"a recording",
         {},
         "replay:tone.sigmf-meta",
         false,
         ReceiverKind::Replay,
         "replay:tone.sigmf-meta",
         ""},
        {"the simulated receiver", {}, "demo", false, ReceiverKind::Simulated, "demo", ""},
        {"the board", {}, "board", false, ReceiverKind::Board, "board", ""},
        {"a recording gone, watched",
         {},
         "replay:gone.sigmf-meta",
         true,
         ReceiverKind::Simulated,
         "demo",
         goneRecording},
        {"a recording gone, in a script",
         {},
         "replay:gone.sigmf-meta",
         false,
         std::nullopt,
         "",
         goneRecording},
        {"an SDR not there, watched",
         {},
         "soapy:driver=nowhere",
         true,
         ReceiverKind::Simulated,
         "demo",
         "The receiver chosen last time, SDR driver=nowhere, does not open: no SoapySDR device "
         "matches \"driver=nowhere\""},
        {"a text of no receiver",
         {},
         "sdr:driver=rtlsdr",
         true,
         ReceiverKind::Simulated,
         "demo",
         "The receiver remembered, \"sdr:driver=rtlsdr\", is none the program knows."},
        {"a wrong SDR of the command line", soapyOptions("driver=nowhere"), "demo", true,
         std::nullopt, "", "no SoapySDR device matches \"driver=nowhere\""},
    };
    // The last row falls back and remembers "demo", yet is refused: the simulated receiver stands
    // in for a remembered receiver, never for a wrong one given on the command line.
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.kind) {
            try {
                receivers::openReceiver(c.given, c.remembered, c.fallBack);
                ADD_FAILURE() << "opened, not refused";
            } catch (const ReceiverError& e) {
                const std::string said = e.what();
                // Position 0 means the message begins with the expected text; more may follow it,
                // such as the hint checked next.
                EXPECT_EQ(said.find(c.missing), 0u) << said;
                // Refused for the command line it says no more than it always did.
                EXPECT_EQ(said.find("velmora devices lists the receivers") != std::string::npos,
                          !receivers::choosesReceiver(c.given))
                    << said;
            }
            continue;
        }
        const receivers::OpenedReceiver opened =
            receivers::openReceiver(c.given, c.remembered, c.fallBack);
        ASSERT_NE(opened.choice, nullptr);
        EXPECT_EQ(opened.choice->kind(), *c.kind);
        // The options returned describe the receiver that really opened: after a fallback they
        // give "demo", not the remembered text.
        EXPECT_EQ(receivers::receiverSetting(opened.options), c.opens);
        EXPECT_EQ(opened.missing.find(c.missing), 0u) << opened.missing;
        // Needed beside the line above, because an empty text is found at position 0 of any
        // string; only this check catches a message where none is expected.
        EXPECT_EQ(opened.missing.empty(), *c.missing == '\0');
    }
}

}  // namespace

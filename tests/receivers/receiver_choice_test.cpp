/*
 * Checks that a set of options either yields exactly one receiver or throws ReceiverError with a
 * text giving the reason. The first test walks a table: each row fills fresh options through its
 * own function, and the loop then compares the choice's properties or searches the refusal's text.
 * The second test starts two choices and looks at the sound input each hands out. Both run in the
 * fixture's folder, so names such as world.scene resolve against the working directory it sets.
 */
#include "receivers/receiver_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "receiver_folder.h"
#include "recording/replay.h"
#include "sim/simulation.h"

namespace {

using velmora::receivers::ReceiverChoice;
using velmora::receivers::ReceiverError;
using velmora::receivers::ReceiverKind;
using velmora::receivers::ReceiverOptions;

using ReceiverChoiceTest = receiverstest::ReceiverFolder;

// The options of a case, set as the command line would.
using Given = void (*)(ReceiverOptions&);

struct Case {
    const char* what;
    // A plain function pointer, so the lambdas of the table cannot capture anything; each row
    // writes its literals itself.
    Given given;
    std::optional<ReceiverKind> kind;  // none: the options are refused
    // Compared whole with hardware() when kind is set, but only searched for inside the refusal
    // when it is not, so a refused row may give just a part of the message.
    const char* expected;              // the hardware name, or what the refusal says
    const char* description = "";
};

TEST_F(ReceiverChoiceTest, TheOptionsChooseOneReceiverOrSayWhyNone) {
    const Case cases[] = {
        {"nothing", [](ReceiverOptions&) {}, ReceiverKind::Board, "hid",
         "receiver board and sound card"},
        {"a sound card", [](ReceiverOptions& o) { o.audioDevice = "hw:1"; }, ReceiverKind::Board,
         "hid", "receiver board and sound card"},
        {"the simulated receiver", [](ReceiverOptions& o) { o.demo = true; },
         ReceiverKind::Simulated, "sim", "simulated receiver"},
        {"a scene",
         [](ReceiverOptions& o) {
             o.demo = true;
             o.sceneFile = "world.scene";
         },
         ReceiverKind::Simulated, "sim", "simulated receiver"},
        {"a recording", [](ReceiverOptions& o) { o.replay = "tone.sigmf-meta"; },
         ReceiverKind::Replay, "replay", "replay of tone.sigmf-meta"},
        {"two receivers",
         [](ReceiverOptions& o) {
             o.demo = true;
             o.soapy = "driver=rtlsdr";
         },
         std::nullopt, "--demo, --soapy and --replay each choose the receiver: give one of them"},
        {"an SDR and a recording",
         [](ReceiverOptions& o) {
             o.soapy = "driver=rtlsdr";
             o.replay = "tone.sigmf-meta";
         },
         std::nullopt, "give one of them"},
        {"a settling time without an SDR",
         [](ReceiverOptions& o) { o.settle = std::chrono::microseconds(5000); }, std::nullopt,
         "--settle is the SDR's settling time: use it with --soapy"},
        {"a sound card beside a recording",
         [](ReceiverOptions& o) {
             o.audioDevice = "hw:1";
             o.replay = "tone.sigmf-meta";
         },
         std::nullopt, "--audio-device chooses the sound card"},
        {"a scene that is not there",
         [](ReceiverOptions& o) {
             o.demo = true;
             o.sceneFile = "nowhere.scene";
         },
         std::nullopt, "nowhere.scene: cannot be opened"},
        {"a wrong line of a scene",
         [](ReceiverOptions& o) {
             // The first line of bad.scene is well formed and the second has a word where the
             // frequency belongs, so the 2 in the expected text shows that lines are counted from
             // 1.
             o.demo = true;
             o.sceneFile = "bad.scene";
         },
         std::nullopt, "bad.scene:2: "},
        {"a recording that is not there",
         [](ReceiverOptions& o) { o.replay = "nowhere.sigmf-meta"; }, std::nullopt,
         "nowhere.sigmf-meta: No such file or directory"},
        {"a recording that is not JSON", [](ReceiverOptions& o) { o.replay = "broken.sigmf-meta"; },
         std::nullopt, "broken.sigmf-meta: it is not valid JSON"},
        {"an SDR that is not there", [](ReceiverOptions& o) { o.soapy = "driver=nowhere"; },
         std::nullopt, "no SoapySDR device matches \"driver=nowhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReceiverOptions options;
        c.given(options);
        if (!c.kind) {
            try {
                // The constructor itself must throw; the failure below is reached only when it
                // returns. An exception of another type is not caught here and fails the test.
                ReceiverChoice choice(options);
                ADD_FAILURE() << "chosen, not refused";
            } catch (const ReceiverError& e) {
                EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            }
            // Skips the checks below, which dereference kind and would be undefined for an empty
            // one.
            continue;
        }
        const ReceiverChoice choice(options);
        EXPECT_EQ(choice.kind(), *c.kind);
        EXPECT_EQ(choice.hardware(), c.expected);
        EXPECT_EQ(choice.description(), c.description);
        // Compares two truth values, so the pointer must be set for its own kind and null for the
        // others; a board row expects null from this line and the next.
        EXPECT_EQ(choice.scene() != nullptr, *c.kind == ReceiverKind::Simulated);
        EXPECT_EQ(choice.replay() != nullptr, *c.kind == ReceiverKind::Replay);
    }
}

TEST_F(ReceiverChoiceTest, StartingHandsOutTheChosenReceiversSoundInput) {
    ReceiverOptions onScene;
    onScene.demo = true;
    onScene.sceneFile = "world.scene";
    ReceiverChoice simulated(onScene);
    ASSERT_EQ(simulated.scene()->signals.size(), 1u);
    // start() returns something callable, and calling it makes the input. The input is declared
    // after its choice, so it is destroyed first.
    const std::unique_ptr<audio::SoundInput> simulatedInput = simulated.start(false)();
    ASSERT_NE(simulatedInput, nullptr);
    EXPECT_TRUE(simulatedInput->open(48000)) << simulatedInput->lastError();

    {
        // The inner block ends the choice's life before the check that follows it.
        ReceiverOptions onRecording;
        onRecording.replay = "tone.sigmf-meta";
        ReceiverChoice replay(onRecording);
        // The single capture in tone.sigmf-meta has a frequency of 7e6, hence a list of one.
        EXPECT_EQ(replay.replay()->recordedLos(), std::vector<double>{7e6});
        EXPECT_NE(replay.start(false)(), nullptr);
    }
    // The replay lasts as long as its choice.
    EXPECT_EQ(recording::runningReplay(), nullptr);
}

}  // namespace

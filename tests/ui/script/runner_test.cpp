/*
 * Runs short scripts through parseScript and runScript against the main panel's model and a fake
 * platform, and checks the exit code, the printed lines, the reports and what the handlers saw. A
 * script's lines reach the handlers that the fixture put on the panel; these call back into the
 * session for message boxes, file dialogs, event turns and the end of the program. Time comes from
 * the fake platform's clock, so limits of seconds pass at once. Counters and streams belong to the
 * fixture, so they add up over several runs within one test unless the test clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/main_panel.h"
#include "fake_script_platform.h"
#include "ui/script/script_runner.h"

namespace {

using velmora::script::kExitFailed;
using velmora::script::kExitInvalid;
using velmora::script::kExitOk;

// The main window's controls with stand-in handlers: Start counts passes, Run loops over event
// turns like the real Run loop, Stop ends it, the file menu items show their dialogs.
class ScriptRunnerTest : public ::testing::Test {
  protected:
    // The session is given the panel, the platform and the output stream, so these members must be
    // declared before it: members are built in the order of their declaration, whatever this list
    // says.
    ScriptRunnerTest() : panel(velmora::makeMainPanel()), session(*panel, program, out) {
        panel->onClick("btnStart", [this] {
            ++passes;
            // The count has already gone up here, so the first pass is 1 and a messageAtPass of 0
            // means no box at all.
            if (passes == messageAtPass)
                session.messageBox("Wave input device did not open!", "Darn!",
                                   velmora::MessageIcon::Exclamation);
        });
        panel->onClick("btnStop", [this] {
            ++stops;
            runFlag = false;
        });
        // The click does not return until the loop ends. Stop can get in only through an event
        // turn, and its cleared flag is seen at the next test of the while condition.
        panel->onClick("Command25", [this] {
            runFlag = true;
            int turns = 0;
            while (runFlag) {
                session.doEvents();
                // The first turn counts as 1, so a runStopsAfter of 0 lets the loop run until Stop
                // is clicked.
                if (++turns == runStopsAfter)
                    runFlag = false;
            }
        });
        panel->onClick("Command20", [this] {
            session.messageBox("Frequency out of range", "RF Spectrum Analyzer",
                               velmora::MessageIcon::Critical);
        });
        // Shows two boxes in one click, for the test that answers them one after the other.
        panel->onClick("Command21", [this] {
            session.messageBox("First", "RF Spectrum Analyzer", velmora::MessageIcon::None);
            session.messageBox("Second", "RF Spectrum Analyzer", velmora::MessageIcon::None);
        });
        panel->onClick("menuSaveFile", [this] {
            // A dialog without a chosen file gives an empty optional, recorded as "<cancel>" so
            // that a test can tell it from a dialog that was not shown.
            files.push_back(session.saveFileDialog("Save", "*.csv").value_or("<cancel>"));
        });
        panel->onClick("menuLoadFile", [this] {
            files.push_back(session.openFileDialog("Load", "*.csv").value_or("<cancel>"));
        });
        panel->onClick("cmdExit", [this] { session.endProgram(); });
    }

    // A ScriptError, thrown for a script that is refused as a whole, becomes kExitInvalid with its
    // line in err. A line that fails while running comes back as runScript's own result,
    // kExitFailed. Neither stream is cleared, so reports of several runs follow one another.
    int run(const std::string& text) {
        try {
            return velmora::script::runScript(velmora::script::parseScript(text, "t.script"),
                                              *panel, session, out, err);
        } catch (const velmora::script::ScriptError& e) {
            err << velmora::script::describe("t.script", e.line(), e.what()) << '\n';
            return kExitInvalid;
        }
    }

    // Forgets what an earlier run left: unanswered boxes, reports.
    void forget() {
        // Each call takes one waiting box until none is left. A box left over would be held
        // against the next run as one shown at start-up.
        while (session.answer()) {
        }
        err.str("");
    }

    // Keep this order: session refers to panel, program and out, so it has to be built after them
    // and destroyed before them.
    std::unique_ptr<velmora::PanelModel> panel;
    scripttest::FakeScriptPlatform program;
    std::ostringstream out;
    std::ostringstream err;
    velmora::script::ScriptSession session;
    int passes = 0;
    int messageAtPass = 0;
    int stops = 0;
    bool runFlag = false;
    // The event turn after which the Run loop ends by itself; 0 leaves it running until Stop.
    int runStopsAfter = 0;
    std::vector<std::string> files;
};

TEST_F(ScriptRunnerTest, LinesActOnTheControlsThroughTheirHandlers) {
    EXPECT_EQ(run("set Text2 \"7,000,000\"\n"
                  "click Option18\n"
                  "click Check5\n"
                  "start 3\n"
                  "expect Text2.text \"7,000,000\"\n"
                  "expect Option18.caption \" 768 KHz\"\n"
                  "expect Option18.value 1\n"
                  "expect Option6.value 0\n"
                  "expect Check5.checked 1\n"
                  "expect-match Text2.text 7,???,*\n"
                  "print Option18.caption\n"),
              kExitOk)
        << err.str();
    EXPECT_EQ(passes, 3);
    // Only the print line writes to out; expectations that hold leave no trace in either stream.
    EXPECT_EQ(out.str(), "Option18.caption \" 768 KHz\"\n");
    EXPECT_EQ(err.str(), "");
}

// Each bad line stands third, between two start lines. That passes is still 0 at the end shows
// that the first start did not run either, so the whole script is checked beforehand.
TEST_F(ScriptRunnerTest, ControlsAndActionsAreCheckedBeforeAnythingRuns) {
    const struct {
        const char* line;
        const char* report;
    } cases[] = {
        {"click Text99", "t.script:3: unknown control Text99"},
        {"click Label15", "t.script:3: Label15 cannot be clicked"},
        {"click menuFiles", "t.script:3: menuFiles cannot be clicked"},
        {"set Label19 x", "t.script:3: Label19 is not a text box"},
        {"choose btnStart a.csv", "t.script:3: btnStart is not a menu item"},
        {"expect Label19.text x", "t.script:3: Label19 has no text"},
        {"print Text2.caption", "t.script:3: Text2 has no caption"},
        {"print Label19.value", "t.script:3: Label19 has no value"},
        {"click Command25", "t.script:3: Command25 starts the Run loop"},
        {"wait 1 2", "t.script:3: wrong number of arguments"},
        {"clack btnStart", "t.script:3: unknown verb \"clack\""},
    };
    for (const auto& c : cases) {
        err.str("");
        // The blank second line counts, which puts the tried line at number 3.
        EXPECT_EQ(run(std::string("start\n\n") + c.line + "\nstart\n"), kExitInvalid) << c.line;
        // rfind with position 0 tests for a prefix, since some reports go on after the part given
        // here, for instance with suggested names.
        EXPECT_EQ(err.str().rfind(c.report, 0), 0u) << err.str();
    }
    EXPECT_EQ(passes, 0);
}

// A name no control has is answered with the names nearest to it, by name or by caption.
TEST_F(ScriptRunnerTest, AnUnknownControlIsAnsweredWithTheNearestNames) {
    // The cases cover a caption written without its blank, swapped letters, one caption shared by
    // three controls, a different case with the dialog's prefix left out, and a mistyped name
    // within a dialog. Zebra is near to nothing, so its report ends without a suggestion. A
    // control without a caption, such as DDSclock.Crystalfreq, is named without brackets.
    const struct {
        const char* line;
        const char* report;
    } cases[] = {
        {"click RemoveImage", "unknown control RemoveImage; did you mean Check5 (Remove Image)?"},
        {"click btnStrat", "unknown control btnStrat; did you mean btnStart (Start)?"},
        {"click stopp",
         "unknown control stopp; did you mean Command24 (Stop), btnStop (Stop) or Wideband.cmdStop "
         "(Stop)?"},
        {"set crystalfreq 1", "unknown control crystalfreq; did you mean DDSclock.Crystalfreq?"},
        {"click DDSclock.cmdAply",
         "unknown control DDSclock.cmdAply; did you mean DDSclock.cmdApply (Apply)?"},
        {"click Option99",
         "unknown control Option99; did you mean Option19 (384 KHz) or Option9 (none)?"},
        {"click Zebra", "unknown control Zebra"},
    };
    for (const auto& c : cases) {
        err.str("");
        EXPECT_EQ(run(c.line), kExitInvalid) << c.line;
        // The whole report is compared, so the order of the suggestions and the joining words
        // matter here.
        EXPECT_EQ(err.str(), std::string("t.script:1: ") + c.report + "\n");
    }
}

TEST_F(ScriptRunnerTest, AFailingAssertionEndsTheScriptAtItsLine) {
    EXPECT_EQ(run("start\n"
                  "# the peak\n"
                  "expect Option6.caption \"48 KHz\"\n"
                  "start\n"),
              kExitFailed);
    EXPECT_EQ(err.str(), "t.script:3: Option6.caption is \"24 KHz\", expected \"48 KHz\"\n");
    EXPECT_EQ(passes, 1);

    err.str("");
    // The pattern wants a 4 as the first character, but the caption "24 KHz" begins with a 2.
    EXPECT_EQ(run("expect-match Option6.caption \"4? KHz\"\n"), kExitFailed);
    EXPECT_EQ(err.str(),
              "t.script:1: Option6.caption is \"24 KHz\", which does not match \"4? KHz\"\n");
}

// Whether a control is enabled can change while a script runs, so this is a failure of the line,
// kExitFailed, and not a refusal beforehand. Both reports are in err because it is not cleared
// between the runs.
TEST_F(ScriptRunnerTest, ADisabledControlFailsTheLine) {
    panel->setEnabled("Command11", false);
    panel->setEnabled("Text12", false);
    EXPECT_EQ(run("click Command11\n"), kExitFailed);
    EXPECT_EQ(run("set Text12 10\n"), kExitFailed);
    EXPECT_EQ(err.str(), "t.script:1: Command11 is disabled\nt.script:1: Text12 is disabled\n");
}

// One click shows two boxes here, and each needs its own expect-message in the order shown. The
// comment line between the answers does not count as a line that leaves a box open.
TEST_F(ScriptRunnerTest, MessageBoxesArePrintedAndAnsweredByTheLinesAfterThem) {
    EXPECT_EQ(run("click Command20\n"
                  "expect-message \"Frequency out of range\"\n"
                  "click Command21\n"
                  "expect-message \"First\"\n"
                  "# answers in the order shown\n"
                  "expect-message \"Second\"\n"),
              kExitOk)
        << err.str();
    EXPECT_EQ(out.str(),
              "message: RF Spectrum Analyzer: Frequency out of range\n"
              "message: RF Spectrum Analyzer: First\n"
              "message: RF Spectrum Analyzer: Second\n");
}

// The report names the line that showed the box, not the one after it, and the following start
// does not run.
TEST_F(ScriptRunnerTest, AnUnansweredMessageFailsTheLineThatShowedIt) {
    EXPECT_EQ(run("click Command20\nstart\n"), kExitFailed);
    EXPECT_EQ(err.str(),
              "t.script:1: this line showed a message box that no expect-message answers: "
              "RF Spectrum Analyzer: Frequency out of range\n");
    EXPECT_EQ(passes, 0);

    forget();
    // Here the box comes from the last line, so the end of the script must look for open boxes
    // too.
    EXPECT_EQ(run("start\nclick Command20\n"), kExitFailed);
    EXPECT_EQ(err.str().rfind("t.script:2: this line showed", 0), 0u) << err.str();
}

TEST_F(ScriptRunnerTest, AMessageOfStartUpIsAnsweredBeforeTheFirstLine) {
    // A box shown before run() stands for one of the program's start-up. No script line caused it,
    // so the report carries no line number.
    session.messageBox("Parameter file damaged", "RF Spectrum Analyzer",
                       velmora::MessageIcon::Exclamation);
    EXPECT_EQ(run("start\n"), kExitFailed);
    EXPECT_EQ(err.str(),
              "t.script: start-up showed a message box that no expect-message answers: "
              "RF Spectrum Analyzer: Parameter file damaged\n");

    forget();
    session.messageBox("Parameter file damaged", "RF Spectrum Analyzer",
                       velmora::MessageIcon::Exclamation);
    // An expect-message in the first line answers the start-up box, and the script goes on from
    // there.
    EXPECT_EQ(run("expect-message \"Parameter file damaged\"\nstart\n"), kExitOk);
}

TEST_F(ScriptRunnerTest, ExpectMessageFailsWithoutAMessageOrOnAnotherText) {
    EXPECT_EQ(run("start\nexpect-message\n"), kExitFailed);
    EXPECT_EQ(run("click Command20\nexpect-message \"Done\"\n"), kExitFailed);
    EXPECT_EQ(err.str(),
              "t.script:2: no message box to answer\n"
              "t.script:2: the message box says \"Frequency out of range\", "
              "expected \"Done\"\n");
}

// Ten passes are asked for, but the box of the second one ends the line, so passes stays at 2. The
// next line can then answer the box as usual.
TEST_F(ScriptRunnerTest, PassesEndAtAMessageBox) {
    messageAtPass = 2;
    EXPECT_EQ(run("start 10\nexpect-message \"Wave input device did not open!\"\n"), kExitOk)
        << err.str();
    EXPECT_EQ(passes, 2);
}

TEST_F(ScriptRunnerTest, ChooseGivesTheFileDialogItsAnswer) {
    // The process number in the name keeps tests that run at the same time from sharing the file.
    const auto existing = std::filesystem::temp_directory_path() /
                          ("velmora-choose-" + std::to_string(::getpid()) + ".csv");
    // The file has to exist because choose fails for a load dialog whose file is missing; a name
    // for saving needs no file. quote keeps a path with blanks together as one argument.
    std::ofstream(existing) << "x";
    EXPECT_EQ(run("choose menuSaveFile \"trace 1.csv\"\n"
                  "choose menuSaveFile cancel\n"
                  "choose menuLoadFile " +
                  velmora::script::quote(existing.string()) + "\n"),
              kExitOk)
        << err.str();
    // The expectation above does not end the test when it fails, so the file is removed in that
    // case as well.
    std::filesystem::remove(existing);
    EXPECT_EQ(files, (std::vector<std::string>{"trace 1.csv", "<cancel>", existing.string()}));
}

// In the first two cases the dialog is shown and the handler gets a cancel, while the line still
// fails. In the third the menu item opens no dialog, so the given answer is left over and the
// handlers record nothing.
TEST_F(ScriptRunnerTest, FileDialogsFailTheLineWhenTheirAnswerIsWrong) {
    const struct {
        const char* line;
        const char* report;
        std::vector<std::string> handlerSaw;
    } cases[] = {
        {"choose menuLoadFile /no/such/trace.csv",
         "t.script:1: missing file \"/no/such/trace.csv\"\n",
         {"<cancel>"}},
        {"click menuSaveFile",
         "t.script:1: a file dialog \"Save\" was shown without a file for it (give one with "
         "choose); it was cancelled\n",
         {"<cancel>"}},
        {"choose menuHahn a.csv", "t.script:1: menuHahn showed no file dialog\n", {}},
    };
    for (const auto& c : cases) {
        // Both collect over the runs of one test, so they must be emptied for each case.
        err.str("");
        files.clear();
        EXPECT_EQ(run(c.line), kExitFailed) << c.line;
        EXPECT_EQ(err.str(), c.report);
        EXPECT_EQ(files, c.handlerSaw) << c.line;
    }
}

TEST_F(ScriptRunnerTest, RunUntilStoppedWaitsForTheLoopToEndByItself) {
    // Five turns of 10 ms end the loop after about 50 ms of the fake clock, well inside the limit
    // of one second, so Stop must not be clicked.
    runStopsAfter = 5;
    EXPECT_EQ(run("run-until-stopped 1s\n"), kExitOk) << err.str();
    EXPECT_EQ(stops, 0);
}

TEST_F(ScriptRunnerTest, RunUntilStoppedClicksStopAtItsLimitAndFails) {
    // Longer turns reach the limit of two seconds in few steps. runStopsAfter stays 0, so Stop
    // alone can end the loop.
    program.turnMs = 100;
    EXPECT_EQ(run("run-until-stopped 2s\nstart\n"), kExitFailed);
    EXPECT_EQ(err.str(),
              "t.script:1: the Run loop did not stop by itself within 2000 ms; Stop was clicked\n");
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(runFlag);
    EXPECT_EQ(passes, 0);
    // Twenty turns of 100 ms reach the limit; the loop ends at the next test of its flag.
    EXPECT_EQ(program.doEventsCount, 20);
}

// The time is waited in slices of at most 50 ms, so 120 ms become 50, 50 and 20, and events get
// their turn after each slice.
TEST_F(ScriptRunnerTest, WaitLetsEventsRunForItsDuration) {
    int turns = 0;
    program.onEvents = [&] { ++turns; };
    EXPECT_EQ(run("wait 120\n"), kExitOk);
    EXPECT_EQ(program.waits, (std::vector<int>{50, 50, 20}));
    EXPECT_EQ(turns, 4);  // three waits and the turn after the line
}

TEST_F(ScriptRunnerTest, SavePngNamesTheFileOrSaysWhyItFailed) {
    EXPECT_EQ(run("save-png chart c.png\nsave-png window \"w 1.png\"\n"), kExitOk);
    ASSERT_EQ(program.saved.size(), 2u);
    EXPECT_EQ(program.saved[0].first, velmora::script::Picture::Chart);
    // The platform gets the name as the script gave it, while the printed line shows the full path
    // under the current directory.
    EXPECT_EQ(program.saved[1].second, "w 1.png");
    EXPECT_NE(out.str().find("saved the window picture to " +
                             (std::filesystem::current_path() / "w 1.png").string()),
              std::string::npos)
        << out.str();

    // Makes the fake throw; the runner turns the exception into a failure of the line, with the
    // file's name in front of the reason.
    program.saveError = "Permission denied";
    EXPECT_EQ(run("save-png waterfall /w.png\n"), kExitFailed);
    EXPECT_EQ(err.str(), "t.script:1: cannot save \"/w.png\": Permission denied\n");
}

TEST_F(ScriptRunnerTest, NothingRunsAfterTheProgramHasEnded) {
    EXPECT_EQ(run("start\nclick cmdExit\nstart\n"), kExitFailed);
    EXPECT_TRUE(program.ended);
    EXPECT_EQ(err.str(), "t.script:3: the program has ended before this line\n");
    EXPECT_EQ(passes, 1);
}

TEST_F(ScriptRunnerTest, ExitMayEndTheScript) {
    EXPECT_EQ(run("start\nclick cmdExit\n"), kExitOk) << err.str();
}

TEST_F(ScriptRunnerTest, MouseLinesHoldTheButtonsTheyPressUntilReleased) {
    std::vector<std::pair<std::string, automation::MouseEvent>> events;
    program.onMouse = [&](const std::string& control, const automation::MouseEvent& event) {
        events.emplace_back(control, event);
    };
    // Held buttons are kept for each control: Nimbrel1 moves with none although Corvane1 holds the
    // left one. The second press adds the right button, and the release without a name lets go of
    // the left. A move that names a button reports just that one, so the move at 13 has the left
    // button although the right is still held; the last release then leaves none.
    EXPECT_EQ(run("mouse Corvane1 press 10 20\n"
                  "mouse Corvane1 move -5 5 shift\n"
                  "mouse Nimbrel1 move 1 11\n"
                  "mouse Corvane1 press 11 21 right ctrl\n"
                  "mouse Corvane1 release 12 22\n"
                  "mouse Corvane1 move 13 23 left\n"
                  "mouse Corvane1 release 14 24 right\n"),
              kExitOk)
        << err.str();
    using automation::LeftButton;
    using automation::MouseAction;
    using automation::NoButton;
    using automation::RightButton;
    // y is not listed, because each line of the script uses an x and a y that is 10 greater, as in
    // 10 20 or -5 5.
    const struct {
        const char* control;
        MouseAction action;
        unsigned button;
        unsigned buttons;
        unsigned modifiers;
        int x;
    } expected[] = {
        {"Corvane1", MouseAction::Press, LeftButton, LeftButton, 0, 10},
        {"Corvane1", MouseAction::Move, NoButton, LeftButton, automation::ShiftModifier, -5},
        {"Nimbrel1", MouseAction::Move, NoButton, NoButton, 0, 1},
        {"Corvane1", MouseAction::Press, RightButton, LeftButton | RightButton,
         automation::ControlModifier, 11},
        {"Corvane1", MouseAction::Release, LeftButton, RightButton, 0, 12},
        {"Corvane1", MouseAction::Move, NoButton, LeftButton, 0, 13},
        {"Corvane1", MouseAction::Release, RightButton, NoButton, 0, 14},
    };
    // This has to end the test on a mismatch, since the loop uses the same index for expected and
    // could run past its end.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [control, event] = events[i];
        EXPECT_EQ(control, expected[i].control);
        EXPECT_EQ(event.action, expected[i].action);
        EXPECT_EQ(event.button, expected[i].button);
        EXPECT_EQ(event.buttons, expected[i].buttons);
        EXPECT_EQ(event.modifiers, expected[i].modifiers);
        EXPECT_EQ(event.x, expected[i].x);
        EXPECT_EQ(event.y, expected[i].x + 10);
    }
}

TEST_F(ScriptRunnerTest, MouseLinesActOnTheChartAndTheWaterfallOnly) {
    // The start in front of the mouse line must not run, which the check of passes after the loop
    // confirms: these names are refused beforehand.
    for (const char* name : {"USB1", "Label18", "Corvane2"}) {
        err.str("");
        EXPECT_EQ(run(std::string("start\nmouse ") + name + " press 1 1\n"), kExitInvalid);
        EXPECT_EQ(err.str(), std::string("t.script:2: ") + name +
                                 " takes no mouse lines: only the chart Corvane1 and the "
                                 "waterfall Nimbrel1 do\n");
    }
    EXPECT_EQ(passes, 0);
    // A program without the control fails the line while it runs.
    err.str("");
    // Nimbrel1 is a name the engine accepts, but onMouse is not set, so the fake throws as a
    // window without that control would. The result is therefore kExitFailed and not kExitInvalid.
    EXPECT_EQ(run("mouse Nimbrel1 press 1 1\n"), kExitFailed);
    EXPECT_EQ(err.str(), "t.script:1: the window has no control Nimbrel1\n");
}

}  // namespace

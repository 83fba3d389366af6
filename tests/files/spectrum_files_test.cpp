/*
 * Drives saving and loading of spectrum files through a whole window: its controls, dialogs,
 * messages and the trace in Shown.levels. Most tests save from one Window, load the file into
 * another and compare the two. A window that has not loaded a file saves with the selected span
 * and the start in Label15; after a load it saves with the file's own. The failure tests check
 * that each failed attempt gives one message and changes neither the window nor a file already
 * there.
 */
#include <algorithm>

#include "files/spectrum_csv.h"
#include "files_fixture.h"

namespace filestest {
namespace {

using velmora::StateRecord;

constexpr const char* kSpanOptions[] = {"Option3",  "Option15", "Option16", "Option17", "Option18",
                                        "Option19", "Option20", "Option6",  "Option7",  "Option8"};

// A trace that reaches both ends of the display range, different for every seed.
void fillTrace(StateRecord& st, int seed) {
    // i * 64 climbs from 0 to 32704, seed * 37 shifts the ramp, and the remainder keeps it within
    // 0 to 32767. With seed 6, point 510 is 32640 + 222 = 32862, which wraps to 94.
    for (int i = 0; i < 512; ++i)
        st.Shown.levels[i] = static_cast<StateRecord::Integer>((i * 64 + seed * 37) % 32768);
    st.Shown.levels[0] = 0;
    st.Shown.levels[511] = 32767;
}

TEST_F(FilesTest, RoundTripOnEverySpan) {
    Window saver(folder_ / "saver");
    // Raised for each file, so that levels left from the file before cannot pass for loaded ones.
    int seed = 0;
    for (const char* span : kSpanOptions) {
        Window fresh(folder_ / span);
        // Each start has at most seven significant digits, so the file keeps it whole and the
        // loaded text can equal the one saved: 24,456,900 Hz is written as 24.4569.
        for (const char* start : {"7,000,000", "24,456,900", "500,000"}) {
            SCOPED_TRACE(std::string(span) + " from " + start);
            saver.panel->select(span);
            saver.panel->setCaptionOf("Label15", start);
            fillTrace(saver.st(), ++seed);
            saver.save(folder_ / "first.csv");

            fresh.load(folder_ / "first.csv");
            EXPECT_EQ(fresh.st().Shown.levels, saver.st().Shown.levels);
            EXPECT_TRUE(fresh.panel->isSelected(span));
            EXPECT_EQ(fresh.panel->text("Text2"), start);
            EXPECT_EQ(fresh.panel->captionOf("Label15"), start);

            fresh.save(folder_ / "second.csv");
            EXPECT_EQ(contentOf(folder_ / "second.csv"), contentOf(folder_ / "first.csv"));
        }
        // The text after the check is evaluated only when the check fails, that is, when
        // messages[0] exists.
        EXPECT_TRUE(fresh.host.messages.empty()) << fresh.host.messages[0].text;
    }
    EXPECT_TRUE(saver.host.messages.empty()) << saver.host.messages[0].text;
}

// The file describes the trace shown: choosing another span or typing another LO after it came,
// before a trace of the new choice, does not change its rows.
TEST_F(FilesTest, ASpanChosenAfterTheTraceKeepsTheTracesFrequencies) {
    Window saver(folder_ / "saver");
    saver.panel->select("Option8");
    saver.panel->setCaptionOf("Label15", "7,000,000");
    fillTrace(saver.st(), 3);
    saver.save(folder_ / "first.csv");

    Window w(folder_ / "w");
    w.load(folder_ / "first.csv");
    // If saving read the controls, second.csv would carry code 6 and start at 14.1 instead of code
    // 8 and 7.
    w.panel->click("Option6");
    w.panel->setText("Text2", "14,100,000");
    w.panel->setCaptionOf("Label15", "14,100,000");
    w.save(folder_ / "second.csv");
    EXPECT_EQ(contentOf(folder_ / "second.csv"), contentOf(folder_ / "first.csv"));

    EXPECT_TRUE(w.host.messages.empty()) << w.host.messages[0].text;
}

// A start frequency of more than seven digits is kept to seven in the file.
TEST_F(FilesTest, TheLabelsShowTheFirstAndTheLastRow) {
    Window saver(folder_ / "saver");
    saver.panel->setCaptionOf("Label15", "24,456,897");
    saver.save(folder_ / "trace.csv");
    const std::string text = contentOf(folder_ / "trace.csv");
    EXPECT_TRUE(text.starts_with(
        "\"Zplots GeneratedData\"\r\n\"Freq(MHz)\",\"Rs\",\"Xs\",6\r\n24.4569,-100,0\r\n"));
    EXPECT_TRUE(text.ends_with("\r\n24.48085,-100,0\r\n"));

    Window loader(folder_ / "loader");
    // A span other than the file's, so that the load has to change the selection.
    loader.panel->select("Option8");
    loader.load(folder_ / "trace.csv");
    EXPECT_TRUE(loader.panel->isSelected("Option6"));
    EXPECT_EQ(loader.st().CalState, 10);
    EXPECT_EQ(loader.panel->text("Text2"), "24,456,900");
    EXPECT_EQ(loader.panel->captionOf("Label15"), "24,456,900");
    // Comes from the last row and is not worked out from the rounded start, which would give
    // 24,456,900 + 23,953.125, about 24,480,853 Hz.
    EXPECT_EQ(loader.panel->captionOf("Label7"), "24,480,850");
}

TEST_F(FilesTest, LoadingDuringARunStopsItAndShowsTheFile) {
    Window saver(folder_ / "saver");
    fillTrace(saver.st(), 1);
    saver.save(folder_ / "trace.csv");

    Window w(folder_ / "w");
    int shown = 0;
    int runFlagWhenShown = -2;
    // Noting RunFlag at the click on Check3 proves the order: the run is already stopped when the
    // file is shown. The initial -2 fails the check if the click never comes.
    w.panel->onClick("Check3", [&] {
        ++shown;
        runFlagWhenShown = w.st().RunFlag;
    });
    w.panel->setCaptionOf("Label19", "7,000,000 Hz  -50.00 dB");
    w.host.nextFile = (folder_ / "trace.csv").string();
    // The first pass of the Run loop lets the LoadFile click run.
    w.host.atEventTurn(2, [&] { w.panel->click("menuLoadFile"); });
    w.panel->click("Command25");

    EXPECT_EQ(w.st().RunFlag, 0);
    // The load ends the run, yet the sound is closed once in all.
    EXPECT_EQ(w.sound->closeCount, 1);
    EXPECT_EQ(w.st().Shown.levels, saver.st().Shown.levels);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(runFlagWhenShown, 0);
    EXPECT_EQ(w.panel->captionOf("Label19"), "- - - ");
    EXPECT_EQ(w.panel->captionOf("Label18"), "- - - ");
    EXPECT_TRUE(w.host.messages.empty()) << w.host.messages[0].text;
}

TEST_F(FilesTest, ALevelAboveZeroDecibelsLeavesItsPoint) {
    std::string text = "\"Zplots GeneratedData\"\r\n\"Freq(MHz)\",\"Rs\",\"Xs\",7\r\n";
    // 1 dB lies above the display range, 0 dB is its top, and -50 dB fills the other rows. The
    // frequency is the same in each row, which the load accepts.
    for (int n = 0; n < 512; ++n)
        text += n == 10 ? "1.5,1,0\r\n" : n == 11 ? "1.5,0,0\r\n" : "1.5,-50,0\r\n";
    write(folder_ / "loud.csv", text);

    Window w(folder_ / "w");
    // The file gives 123 for no point, so a point that still holds it was not written.
    w.st().Shown.levels.fill(123);
    w.load(folder_ / "loud.csv");
    EXPECT_EQ(w.st().Shown.levels[10], 123);
    EXPECT_EQ(w.st().Shown.levels[11], 32767);
    EXPECT_EQ(w.st().Shown.levels[12], 16384);  // 16383.5, to the even neighbour
    EXPECT_EQ(std::count(w.st().Shown.levels.begin(), w.st().Shown.levels.end(), 16384), 510);
    EXPECT_TRUE(w.panel->isSelected("Option7"));
    EXPECT_TRUE(w.host.messages.empty());
}

TEST_F(FilesTest, AFileThatCannotBeReadWholeChangesNothing) {
    // A good file of 514 lines, and ways to spoil its line 302 (row 300).
    std::vector<std::string> lines;
    {
        const std::string good =
            velmora::files::spectrumCsv(*velmora::spanOfOption("Option3"), 1000000, {}, 327.67f);
        for (size_t start = 0, end; (end = good.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            lines.push_back(good.substr(start, end - start));
    }
    auto withRow300 = [&lines](const std::string& row, bool last) {
        std::string text;
        for (size_t i = 0; i < (last ? 302 : lines.size()); ++i)
            text += (i == 301 ? row : lines[i]) + (last && i == 301 ? "" : "\r\n");
        return text;
    };
    // 1 MHz + 299 x 24 kHz makes this 8.176,-100,0. Its first five characters are the frequency
    // alone; up to the last comma it is 8.176,-100.
    const std::string row300 = lines[301];
    const struct {
        const char* name;
        // Without a value the file is not written, so opening it fails.
        std::optional<std::string> content;
        std::string fault;
    } cases[] = {
        {"missing.csv", std::nullopt, "No such file or directory"},
        {"empty.csv", "", "the file is empty"},
        {"truncated.csv", withRow300(row300.substr(0, 5), true), "line 302 is not three numbers"},
        {"binary.csv",
         std::string("\x7f"
                     "ELF\2\1\1\0\0\0\0\n\0\0\0\n\x3e\0",
                     19),
         "line 2 does not end with a span code"},
        {"two-numbers.csv", withRow300(row300.substr(0, row300.rfind(',')), false),
         "line 302 is not three numbers"},
    };

    // One window serves all cases without being set up again, so a change made by one failed load
    // would also show in the later ones.
    Window w(folder_ / "w");
    w.panel->select("Option7");
    w.panel->setText("Text2", "7,000,000");
    w.panel->setCaptionOf("Label15", "7,000,000");
    w.panel->setCaptionOf("Label7", "7,048,000");
    w.panel->setCaptionOf("Label19", "7,018,750 Hz  -25.00 dB");
    fillTrace(w.st(), 5);
    const StateRecord::IntegerArray<511> before = w.st().Shown.levels;
    // Set by hand, with no loop running: a failed load must not stop a run, so the flag has to
    // stay 1.
    w.st().RunFlag = 1;
    // Forgets the calls made while setting up, so that a call found below comes from a failed
    // load.
    w.usb.calls.clear();
    w.chart.calls.clear();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder_ / c.name;
        if (c.content)
            write(path, *c.content);
        w.host.messages.clear();
        w.load(path);
        ASSERT_EQ(w.host.messages.size(), 1u);
        EXPECT_EQ(w.host.messages[0].text, "Cannot load " + path.string() + ": " + c.fault + ".");
        EXPECT_EQ(w.st().Shown.levels, before);
        EXPECT_TRUE(w.panel->isSelected("Option7"));
        EXPECT_EQ(w.st().CalState, 20);
        EXPECT_EQ(w.st().RunFlag, 1);
        EXPECT_EQ(w.panel->text("Text2"), "7,000,000");
        EXPECT_EQ(w.panel->captionOf("Label15"), "7,000,000");
        EXPECT_EQ(w.panel->captionOf("Label7"), "7,048,000");
        EXPECT_EQ(w.panel->captionOf("Label19"), "7,018,750 Hz  -25.00 dB");
        EXPECT_TRUE(w.usb.calls.empty());
        EXPECT_TRUE(w.chart.calls.empty());
    }
}

TEST_F(FilesTest, TheDialogsOfferSpectrumFilesAndCancelDoesNothing) {
    Window w(folder_ / "w");
    fillTrace(w.st(), 3);
    const StateRecord::IntegerArray<511> before = w.st().Shown.levels;
    // No file name stands for a cancelled dialog.
    w.host.nextFile = std::nullopt;
    w.panel->click("menuSaveFile");
    w.panel->click("menuLoadFile");

    ASSERT_EQ(w.host.dialogs.size(), 2u);
    EXPECT_EQ(w.host.dialogs[0].filter, "All Files (*.*)|*.*|Spectrum Analyzer File (*.csv)|*.csv");
    EXPECT_EQ(w.host.dialogs[1].filter,
              "All Files (*.*)|*.*|Spectrum Analyzer Files (*.csv)|*.csv");
    EXPECT_TRUE(w.host.messages.empty());
    EXPECT_EQ(w.st().Shown.levels, before);
    // Only the window's own folder is there, so the cancelled save created no file.
    EXPECT_EQ(namesIn(folder_), std::vector<std::string>{"w"});
}

TEST_F(FilesTest, AFailingDialogIsToldAndGoesNoFurther) {
    Window saver(folder_ / "saver");
    saver.save(folder_ / "trace.csv");
    const std::string saved = contentOf(folder_ / "trace.csv");

    Window w(folder_ / "w");
    fillTrace(w.st(), 4);
    const StateRecord::IntegerArray<511> before = w.st().Shown.levels;
    w.host.dialogError = automation::AutomationError(20476, "The dialog could not be shown.");
    // A usable name in spite of the error: code that went on regardless would overwrite trace.csv
    // or load it over the different trace in w.
    w.host.nextFile = (folder_ / "trace.csv").string();
    w.panel->click("menuSaveFile");
    w.panel->click("menuLoadFile");

    ASSERT_EQ(w.host.messages.size(), 2u);
    for (const auto& message : w.host.messages)
        EXPECT_EQ(message.text, "Error 20476 selecting file.\nThe dialog could not be shown.");
    EXPECT_EQ(contentOf(folder_ / "trace.csv"), saved);
    EXPECT_EQ(w.st().Shown.levels, before);
}

TEST_F(FilesTest, AFailedSaveIsToldAndLeavesTheFileThereAsItWas) {
    Window w(folder_ / "w");
    fillTrace(w.st(), 6);

    const fs::path nowhere = folder_ / "none" / "trace.csv";
    w.save(nowhere);
    const fs::path readOnly = folder_ / "read-only";
    fs::create_directories(readOnly);
    // Creating a file needs write permission on its folder, which nobody is given here.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    {
        // Permission bits do not hold root back, so this save runs within the scope of
        // AsPlainUser.
        AsPlainUser plain;
        w.save(readOnly / "trace.csv");
    }
    const fs::path existing = folder_ / "existing.csv";
    write(existing, "the trace of yesterday\r\n");
    {
        // 512 rows take several thousand bytes, so writing fails after part of the text. Writing
        // straight into existing.csv would by then have destroyed its old content.
        FileSizeLimit diskFull(1000);
        w.save(existing);
    }

    ASSERT_EQ(w.host.messages.size(), 3u);
    EXPECT_EQ(w.host.messages[0].text,
              "Cannot save " + nowhere.string() + ": No such file or directory.");
    EXPECT_EQ(w.host.messages[1].text,
              "Cannot save " + (readOnly / "trace.csv").string() + ": Permission denied.");
    EXPECT_EQ(w.host.messages[2].text, "Cannot save " + existing.string() + ": File too large.");
    EXPECT_EQ(contentOf(existing), "the trace of yesterday\r\n");
    // The whole listing is compared, so a partial or temporary file left behind by a failed save
    // would be found.
    EXPECT_EQ(namesIn(folder_), (std::vector<std::string>{"existing.csv", "read-only", "w"}));
    EXPECT_TRUE(namesIn(readOnly).empty());
}

}  // namespace
}  // namespace filestest

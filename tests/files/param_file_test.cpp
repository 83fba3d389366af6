/*
 * Checks how the seven-line parameter file SAinit is saved, recalled and found. Building a Window
 * reads the file at start-up and a click on Command11 saves it, so a test either writes a file and
 * looks at the boxes, or fills the boxes and looks at the file. The lines hold the LO, the
 * crystal, the clock option and then the boxes Text4, Text9, Text10 and Text11. A line that cannot
 * be used costs only its own value.
 */
#include <cstdlib>

#include "files_fixture.h"

namespace filestest {
namespace {

// Sets (or, with nullptr, removes) an environment variable while it lives.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied, since setenv may change the text getenv points to. An empty old_ means the
        // variable was unset, which differs from set to "", so the destructor removes it.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Mode 0555: no one may write, but the execute bits stay so that files inside can still be opened.
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec |
                                fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec;

TEST_F(FilesTest, SaveParamsWritesSevenLinesThatStartUpRecalls) {
    const fs::path program = folder_ / "program";
    {
        Window w(program);
        w.panel->setText("Text2", "24,456,897");
        w.panel->setText("Text4", "500,000");
        w.panel->setText("Text9", "3,500,000");
        w.panel->setText("Text10", "7,000,000");
        w.panel->setText("Text11", "82,000,000");
        w.panel->click("Command11");
        EXPECT_TRUE(w.host.messages.empty());
    }
    // Large values are rounded: 24,456,897 is kept as 2.44569E+07, so the next window shows
    // 24,456,900.
    EXPECT_EQ(contentOf(program / "SAinit"),
              "2.44569E+07\r\n1.25E+08\r\n1\r\n500000\r\n3500000\r\n7000000\r\n8.2E+07\r\n");
    EXPECT_EQ(namesIn(program), std::vector<std::string>{"SAinit"});

    Window next(program);
    EXPECT_EQ(next.panel->text("Text2"), "24,456,900");
    EXPECT_EQ(next.panel->captionOf("Label15"), "24,456,900");
    EXPECT_EQ(next.panel->text("Text4"), "500000");
    EXPECT_EQ(next.panel->text("Text11"), "8.2E+07");
}

TEST_F(FilesTest, AReadOnlyProgramFolderKeepsTheParametersInTheConfigFolder) {
    const fs::path program = folder_ / "program";
    const fs::path config = folder_ / "config";
    fs::create_directories(program);
    fs::create_directories(config);
    fs::permissions(program, kReadOnly);
    // In a run started as root the windows below act as "nobody", who does not own this folder, so
    // everyone must be able to write to it.
    fs::permissions(config, fs::perms::all);
    ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
    {
        // Declared before the windows, so they are destroyed as this user too. The block ends
        // before the permissions change below, which only the folder's owner or root may do.
        AsPlainUser plain;
        Window w(program);
        w.panel->setText("Text2", "7,000,000");
        w.panel->click("Command11");
        EXPECT_TRUE(w.host.messages.empty()) << w.host.messages[0].text;

        Window next(program);
        EXPECT_EQ(next.panel->text("Text2"), "7,000,000");
    }
    EXPECT_TRUE(fs::exists(config / "velmora" / "SAinit"));
    EXPECT_TRUE(namesIn(program).empty());

    // A parameter file in the program's folder is used even where it cannot be saved.
    fs::permissions(program, fs::perms::owner_write, fs::perm_options::add);
    write(program / "SAinit", "14250000\r\n1.25E+08\r\n1\r\n1\r\n2\r\n3\r\n4\r\n");
    fs::permissions(program, kReadOnly);
    AsPlainUser plain;
    // The config folder still holds 7,000,000 from the save above, so 14,250,000 shows that the
    // program folder's file comes first.
    Window installed(program);
    EXPECT_EQ(installed.panel->text("Text2"), "14,250,000");
}

TEST_F(FilesTest, TheConfigFolderIsXdgConfigHomeOrInTheHomeFolder) {
    const fs::path program = folder_ / "program";
    Window w(program);
    // Closed only after the window is up, and the variables change with each case: paramPath has
    // to work out the path when called.
    fs::permissions(program, kReadOnly);
    const std::string home = (folder_ / "home").string();
    // An empty or relative XDG_CONFIG_HOME counts as unset, and then HOME decides.
    const struct {
        const char* xdg;
        std::string expected;
    } cases[] = {
        {"/srv/settings", "/srv/settings/velmora/SAinit"},
        {nullptr, home + "/.config/velmora/SAinit"},
        {"", home + "/.config/velmora/SAinit"},
        {"relative/settings", home + "/.config/velmora/SAinit"},
    };
    ScopedEnv homeVariable("HOME", home.c_str());
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        AsPlainUser plain;
        EXPECT_EQ(w.window->files().paramPath(), c.expected) << (c.xdg ? c.xdg : "unset");
    }
}

TEST_F(FilesTest, AnInterruptedSaveLeavesTheOldParameterFile) {
    const fs::path program = folder_ / "program";
    Window w(program);
    w.panel->click("Command11");
    const std::string old = contentOf(program / "SAinit");
    w.panel->setText("Text2", "7,000,000");
    {
        // The first line, 7000000 with its CR LF, takes 9 bytes, so a limit of 10 is reached
        // within the second. The first save above made the file that must survive.
        FileSizeLimit diskFull(10);
        w.panel->click("Command11");
    }
    EXPECT_EQ(contentOf(program / "SAinit"), old);
    EXPECT_EQ(namesIn(program), std::vector<std::string>{"SAinit"});
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_EQ(w.host.messages[0].text,
              "Cannot save the settings to " + (program / "SAinit").string() + ": File too large.");
}

TEST_F(FilesTest, ALineThatIsNoNumberKeepsItsValueAndStartUpSaysWhich) {
    const fs::path program = folder_ / "program";
    fs::create_directories(program);
    write(program / "SAinit", "7000000\r\n1.25E+08\r\nsix\r\n600000\r\n");
    ::testing::internal::CaptureStderr();
    Window w(program);
    const std::string errors = ::testing::internal::GetCapturedStderr();

    const std::string path = (program / "SAinit").string();
    EXPECT_NE(errors.find(path + " line 3 is not a number"), std::string::npos) << errors;
    EXPECT_NE(errors.find(path + " ends before line 5"), std::string::npos) << errors;
    EXPECT_EQ(w.panel->text("Text2"), "7,000,000");
    EXPECT_EQ(w.st().DDSclkOpt, 1);
    EXPECT_EQ(w.panel->text("Text4"), "600000");
    EXPECT_EQ(w.panel->text("Text9"), "3500000");
    EXPECT_EQ(w.panel->text("Text11"), "8.2E+07");
}

// Exit saves the parameters: a box left blank, or holding no number, must not lose the value
// its line had, the LO box no more than a memory box.
TEST_F(FilesTest, ABoxWithoutANumberSavesTheValueItsLineHad) {
    const fs::path program = folder_ / "program";
    fs::create_directories(program);
    write(program / "SAinit",
          "7000000\r\n1.25E+08\r\n1\r\n600000\r\n3500000\r\n7000000\r\n8.2E+07\r\n");
    Window w(program);
    w.panel->setText("Text2", "");
    w.panel->setText("Text4", " ");
    // This starts with a number but is not one: taken as 3.5, it would replace the 3500000 in the
    // file.
    w.panel->setText("Text9", "3.5 MHz");
    w.panel->click("Command11");
    EXPECT_EQ(contentOf(program / "SAinit"),
              "7000000\r\n1.25E+08\r\n1\r\n600000\r\n3500000\r\n7000000\r\n8.2E+07\r\n");
}

TEST_F(FilesTest, ACrystalOrClockOptionTheDialogWouldRefuseKeepsItsSetting) {
    const fs::path program = folder_ / "program";
    fs::create_directories(program);
    const std::string path = (program / "SAinit").string();
    // The refused values are all numbers, so parsing alone does not catch them. 6.4 must not be
    // rounded to the valid 6.
    const struct {
        const char* crystal;
        const char* option;
        const char* wrong;
    } cases[] = {
        {"0", "1", " line 2 is not a valid crystal frequency"},
        {"-1.25E+08", "1", " line 2 is not a valid crystal frequency"},
        {"1.25E+08", "3", " line 3 is not a valid clock option (1 or 6)"},
        {"1.25E+08", "6.4", " line 3 is not a valid clock option (1 or 6)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.crystal) + " " + c.option);
        write(program / "SAinit", std::string("7000000\r\n") + c.crystal + "\r\n" + c.option +
                                      "\r\n1\r\n2\r\n3\r\n4\r\n");
        ::testing::internal::CaptureStderr();
        Window w(program);
        const std::string errors = ::testing::internal::GetCapturedStderr();

        EXPECT_NE(errors.find(path + c.wrong), std::string::npos) << errors;
        // Each round builds a new window, so a refused value leaves the program's own 125 MHz or
        // option 1, not one from an earlier case.
        EXPECT_FLOAT_EQ(w.st().DDScrystal, 125e6f);
        EXPECT_EQ(w.st().DDSclkOpt, 1);
        // Start-up tuned with the setting kept, so the LO is where the file says.
        EXPECT_EQ(w.panel->text("Text2"), "7,000,000");
        EXPECT_TRUE(w.host.messages.empty());
    }
}

}  // namespace
}  // namespace filestest

/*
 * Gives file tests a folder of their own, a main window on fake controls, and ways to make a save
 * fail. Window's save and load put a path in the host and click the menu; the host's dialogs hand
 * that path back. FileSizeLimit and AsPlainUser change the whole process, so keep their scope
 * narrow: whatever runs inside it meets the limit or acts as the other user too.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automation/error.h"
#include "core/main_panel.h"
#include "support/app_fakes.h"
#include "support/test_folder.h"
#include "support/test_instrument.h"

namespace filestest {

namespace fs = std::filesystem;

// A host whose file dialogs tell what they were shown and may fail as a dialog can.
class DialogHost : public apptest::FakeHost {
  public:
    struct Shown {
        std::string title;
        std::string filter;
    };

    std::optional<std::string> openFileDialog(std::string_view title,
                                              std::string_view filter) override {
        return shown(title, filter);
    }
    std::optional<std::string> saveFileDialog(std::string_view title,
                                              std::string_view filter) override {
        return shown(title, filter);
    }

    std::vector<Shown> dialogs;
    std::optional<automation::AutomationError> dialogError;

  private:
    // Notes the dialog before it throws or answers, so a failed dialog is in the list too.
    // nextFile is not cleared here.
    std::optional<std::string> shown(std::string_view title, std::string_view filter) {
        dialogs.push_back({std::string(title), std::string(filter)});
        if (dialogError)
            throw *dialogError;
        return nextFile;
    }
};

// A main window after start-up on recording controls, with its own program folder.
struct Window {
    explicit Window(const fs::path& programFolder) {
        fs::create_directories(programFolder);
        // The handles and the sound lambda point into this object, so a Window must stay where it
        // was built.
        window = apptest::makeTestInstrument(
            host, velmora::ControlHandles{&usb, &chart, &waterfall},
            [this] { return std::make_unique<apptest::FakeSoundInput>(sound); },
            programFolder.string(), true);
        panel = &window->panel();
    }

    velmora::StateRecord& st() { return window->st(); }
    velmora::OscillatorState& dds() { return window->oscillator().state(); }
    velmora::AcquisitionState& acq() { return window->acquisition().state(); }
    velmora::StateRecord::Integer& sweepPoint() { return window->sweep().state().SweepPt; }

    void save(const fs::path& path) {
        host.nextFile = path.string();
        panel->click("menuSaveFile");
    }
    void load(const fs::path& path) {
        host.nextFile = path.string();
        panel->click("menuLoadFile");
    }

    // The instrument is built on the controls, the host and the sound state, so they are declared
    // before it: members are destroyed in reverse order, and these must outlive the window.
    apptest::RecordingControl usb, chart, waterfall;
    DialogHost host;
    std::shared_ptr<apptest::FakeSoundInput::Shared> sound =
        std::make_shared<apptest::FakeSoundInput::Shared>();
    std::unique_ptr<velmora::Instrument> window;
    velmora::PanelModel* panel = nullptr;
};

// A fresh folder for each test, removed after it.
class FilesTest : public ::testing::Test {
  protected:
    FilesTest() : folder_(apptest::testFolder("velmora-files")) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    // A test may leave folders read-only, and remove_all needs write permission in them. The top
    // folder comes first so that it can be listed; each entry gets its rights back before the
    // iterator steps into it.
    ~FilesTest() override {
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& entry : fs::recursive_directory_iterator(folder_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_);
    }

    static std::string contentOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    static void write(const fs::path& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    // The names in a folder, to see that a save leaves nothing behind.
    static std::vector<std::string> namesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

// Files may grow to `bytes` only while this lives: a write beyond fails as on a full disk.
class FileSizeLimit {
  public:
    // A write past the limit raises SIGXFSZ, which by default ends the process; ignored, it leaves
    // the write to fail with EFBIG. Only the soft limit changes, so the destructor can raise it
    // again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes first: with the signal's old action back, a write past it could end the test
    // run.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

// Folder permissions bind the process while this lives; a test run as root acts as "nobody",
// for whom they are not waived.
class AsPlainUser {
  public:
    // Only the effective user changes. The real one stays root, which lets the destructor switch
    // back.
    AsPlainUser() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_) {
            EXPECT_EQ(::seteuid(65534), 0);
        }
    }
    ~AsPlainUser() {
        if (wasRoot_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    AsPlainUser(const AsPlainUser&) = delete;
    AsPlainUser& operator=(const AsPlainUser&) = delete;

  private:
    bool wasRoot_;
};

}  // namespace filestest

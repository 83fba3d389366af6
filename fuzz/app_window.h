#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/app_fakes.h"
#include "core/main_panel.h"
#include "core/main_window.h"

namespace fuzzing {

// The main window on recording controls and a scripted host, started once per process, with
// its program folder in a temporary directory of its own.
class AppWindow {
  public:
    AppWindow()
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-fuzz-" + std::to_string(::getpid()))),
          panel_(velmora::makeMainPanel()),
          sound_(std::make_shared<apptest::FakeSoundInput::Shared>()) {
        std::filesystem::create_directories(folder_);
        window_ = std::make_unique<velmora::MainWindow>(
            *panel_, velmora::ControlHandles{&usb_, &chart_, &waterfall_}, host_,
            [this] { return std::make_unique<apptest::FakeSoundInput>(sound_); }, folder_.string());
        window_->acquisition().Form_Load();
    }
    ~AppWindow() { std::filesystem::remove_all(folder_); }

    velmora::MainWindow& window() { return *window_; }
    const std::filesystem::path& folder() const { return folder_; }

    // What one input left behind, so that a long run does not pile it up.
    void forget() {
        usb_.calls.clear();
        chart_.calls.clear();
        waterfall_.calls.clear();
        host_.messages.clear();
    }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<velmora::PanelModel> panel_;
    apptest::RecordingControl usb_, chart_, waterfall_;
    apptest::FakeHost host_;
    std::shared_ptr<apptest::FakeSoundInput::Shared> sound_;
    std::unique_ptr<velmora::MainWindow> window_;
};

}  // namespace fuzzing

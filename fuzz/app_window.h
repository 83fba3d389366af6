#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/app_fakes.h"
#include "support/test_instrument.h"

namespace fuzzing {

// The main window on recording controls and a scripted host, started once per process, with
// its program folder in a temporary directory of its own.
class AppWindow {
  public:
    AppWindow()
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-fuzz-" + std::to_string(::getpid()))),
          sound_(std::make_shared<apptest::FakeSoundInput::Shared>()) {
        std::filesystem::create_directories(folder_);
        window_ = apptest::makeTestInstrument(
            host_, velmora::ControlHandles{&usb_, &chart_, &waterfall_},
            [this] { return std::make_unique<apptest::FakeSoundInput>(sound_); }, folder_.string(),
            true);
    }
    ~AppWindow() { std::filesystem::remove_all(folder_); }

    velmora::Instrument& window() { return *window_; }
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
    apptest::RecordingControl usb_, chart_, waterfall_;
    apptest::FakeHost host_;
    std::shared_ptr<apptest::FakeSoundInput::Shared> sound_;
    std::unique_ptr<velmora::Instrument> window_;
};

}  // namespace fuzzing

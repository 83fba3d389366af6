#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/window_host.h"

namespace velmora::logging {

// The window's host when nobody watches: event turns run a callback (progress, the check for
// Ctrl-C), message boxes go to the error stream and are kept, dialogs are cancelled.
class LoggingHost : public WindowHost {
  public:
    void setEventTurn(std::function<void()> turn) { turn_ = std::move(turn); }

    void doEvents() override;
    void waitForEvents(int milliseconds) override;
    void messageBox(std::string_view text, std::string_view title, MessageIcon icon) override;
    std::optional<std::string> openFileDialog(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFileDialog(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    void endProgram() override {}
    bool setClipboardImage(const raster::Bitmap&) override { return false; }
    void aboutBox(std::string_view, std::string_view, std::string_view) override {}

    // What the window said, in order.
    std::vector<std::string> messages;

  private:
    std::function<void()> turn_;
};

}  // namespace velmora::logging

#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/script/script_platform.h"

namespace scripttest {

// A program without a window: every event turn advances a clock of its own by `turnMs`, and
// waiting advances it by the time asked for, so time limits pass without real waiting.
class FakeScriptPlatform : public velmora::script::ScriptPlatform {
  public:
    void doEvents() override {
        ++doEventsCount;
        clock += std::chrono::milliseconds(turnMs);
        if (onEvents)
            onEvents();
    }
    void waitForEvents(int milliseconds) override {
        waits.push_back(milliseconds);
        clock += std::chrono::milliseconds(milliseconds);
        if (onEvents)
            onEvents();
    }
    Clock::time_point now() override { return clock; }
    void savePng(velmora::script::Picture picture, const std::filesystem::path& path) override {
        if (!saveError.empty())
            throw std::runtime_error(saveError);
        saved.emplace_back(picture, path);
    }
    void mouse(const std::string& control, const automation::MouseEvent& event) override {
        if (!onMouse)
            throw std::runtime_error("the window has no control " + control);
        onMouse(control, event);
    }
    bool setClipboardImage(const raster::Bitmap&) override { return true; }
    void endProgram() override { ended = true; }

    int turnMs = 10;
    int doEventsCount = 0;
    std::vector<int> waits;
    Clock::time_point clock{};
    std::function<void()> onEvents;
    std::function<void(const std::string&, const automation::MouseEvent&)> onMouse;
    std::string saveError;
    std::vector<std::pair<velmora::script::Picture, std::filesystem::path>> saved;
    bool ended = false;
};

}  // namespace scripttest

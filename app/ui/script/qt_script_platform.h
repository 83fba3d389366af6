#pragma once

#include "ui/qt_host.h"
#include "ui/script/script_platform.h"

namespace velmora::ui {

class MainWindowView;

// A script's program in the Qt window: Qt's event turns and a monotonic clock, pictures of the
// window and of its chart and waterfall. The window is given once it exists.
class QtScriptPlatform : public script::ScriptPlatform {
  public:
    explicit QtScriptPlatform(QtHost& host) : host_(host) {}

    void setView(MainWindowView* view) { view_ = view; }

    void doEvents() override { host_.doEvents(); }
    void waitForEvents(int milliseconds) override { host_.waitForEvents(milliseconds); }
    Clock::time_point now() override { return Clock::now(); }
    void savePng(script::Picture picture, const std::filesystem::path& path) override;
    void mouse(const std::string& control, const automation::MouseEvent& event) override;
    bool setClipboardImage(const raster::Bitmap& image) override {
        return host_.setClipboardImage(image);
    }
    bool setClipboardText(const std::string& text) override { return host_.setClipboardText(text); }
    void endProgram() override { host_.endProgram(); }
    void showDialog(PanelModel& dialog) override { host_.showDialog(dialog); }
    void closeDialog(PanelModel& dialog) override { host_.closeDialog(dialog); }

  private:
    QtHost& host_;
    MainWindowView* view_ = nullptr;
};

}  // namespace velmora::ui

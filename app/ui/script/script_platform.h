#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "automation/control.h"
#include "raster/bitmap.h"
#include "ui/script/script.h"

namespace velmora {
class PanelModel;
}

namespace velmora::script {

// What a script needs from the program that runs it: its event loop, its clock and pictures of
// its window. Message boxes and file dialogs are the script's own (ScriptSession).
class ScriptPlatform {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~ScriptPlatform() = default;

    // The window toolkit's event turns, as WindowHost::doEvents and WindowHost::waitForEvents.
    virtual void doEvents() = 0;
    virtual void waitForEvents(int milliseconds) = 0;
    virtual Clock::time_point now() = 0;

    // Writes a PNG picture; raises std::runtime_error saying why it could not.
    virtual void savePng(Picture picture, const std::filesystem::path& path) = 0;

    // A mouse action on the hosted control `control` ("Corvane1", "Nimbrel1"), delivered the way
    // the window delivers a user's; raises std::runtime_error when there is no such control.
    virtual void mouse(const std::string& control, const automation::MouseEvent&) {
        throw std::runtime_error("the window has no control " + control);
    }

    // Passed on from the window's handlers.
    virtual bool setClipboardImage(const raster::Bitmap& image) = 0;
    virtual bool setClipboardText(const std::string& text) {
        (void)text;
        return false;
    }
    virtual void endProgram() = 0;
    // The program's window of a dialog, as WindowHost::showDialog and closeDialog; a program
    // without windows shows nothing.
    virtual void showDialog(PanelModel& dialog) { (void)dialog; }
    virtual void closeDialog(PanelModel& dialog) { (void)dialog; }
};

}  // namespace velmora::script

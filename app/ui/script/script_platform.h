#pragma once

#include <chrono>
#include <filesystem>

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

    // Passed on from the window's handlers.
    virtual bool setClipboardImage(const raster::Bitmap& image) = 0;
    virtual void endProgram() = 0;
    // The program's window of a dialog, as WindowHost::showDialog and closeDialog; a program
    // without windows shows nothing.
    virtual void showDialog(PanelModel& dialog) { (void)dialog; }
    virtual void closeDialog(PanelModel& dialog) { (void)dialog; }
};

}  // namespace velmora::script

#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "raster/bitmap.h"

namespace velmora {

class PanelModel;

enum class MessageIcon { None, Information, Exclamation, Critical, Question };

// What a picture of the window shows: the whole window, or one of its display controls.
enum class WindowPicture { Window, Chart, Waterfall };

// The outside world of the main window's handlers: the window toolkit in the program, a script
// or a test double in tests.
class WindowHost {
  public:
    virtual ~WindowHost() = default;

    // Lets pending window events run once (clicks queued meanwhile run their handlers here).
    virtual void doEvents() = 0;
    // Like doEvents, but waits up to `milliseconds` for an event first; used by loops that have
    // nothing to do until the user acts, so they do not burn a processor.
    virtual void waitForEvents(int milliseconds) = 0;
    // Waits `seconds` without letting window events run, as the DDS needs to settle. A
    // monotonic clock, so the wait also ends across midnight or a change of the system time.
    virtual void pause(double seconds);
    // A modal message box with an OK button.
    virtual void messageBox(std::string_view text, std::string_view title, MessageIcon icon) = 0;
    // File dialogs: the chosen path, or nullopt when the user cancels.
    virtual std::optional<std::string> openFileDialog(std::string_view title,
                                                      std::string_view filter) = 0;
    virtual std::optional<std::string> saveFileDialog(std::string_view title,
                                                      std::string_view filter) = 0;
    // Ends the program after the current handler returns.
    virtual void endProgram() = 0;
    // Replaces the clipboard's contents with a picture; false when the clipboard can't be had.
    virtual bool setClipboardImage(const raster::Bitmap& image) = 0;
    // Replaces the clipboard's contents with a text; false when the clipboard can't be had.
    virtual bool setClipboardText(const std::string& text) {
        (void)text;
        return false;
    }
    // Asks for a value in a small dialog that shows `prompt` and offers `current`: the text
    // entered, or nullopt when the user cancels. A host without windows cancels.
    virtual std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                               std::string_view current) {
        (void)title, (void)prompt, (void)current;
        return std::nullopt;
    }
    // A hosted control's About box: title, one line of text and a button.
    virtual void aboutBox(std::string_view title, std::string_view line,
                          std::string_view button) = 0;
    // Writes a PNG picture of the window as it is shown; raises std::runtime_error saying why
    // it could not. Only a host that shows the window has pictures of it.
    virtual void savePicture(WindowPicture, const std::string&) {
        throw std::runtime_error("this window has no pictures to save");
    }
    // Shows a dialog window of the program (its controls in `dialog`) modelessly over the main
    // window; showing it again brings it to the front. A click on it runs dialog.click. A host
    // without windows shows nothing.
    virtual void showDialog(PanelModel& dialog) { (void)dialog; }
    // Takes a dialog off the screen and lets go of its panel, which its owner may then destroy
    // (though never inside one of the panel's own handlers).
    virtual void closeDialog(PanelModel& dialog) { (void)dialog; }
};

}  // namespace velmora

#pragma once

#include <string>

#include "core/window_context.h"

namespace velmora {

class Acquisition;
class Oscillator;

// The files of the main window: spectrum files of the displayed trace, and the parameter file
// of the oscillator settings.
class Files {
  public:
    Files(WindowContext& context, Acquisition& acquisition, Oscillator& oscillator,
          std::string programFolder);

    void bind(Bindings& bindings);

    // SaveFile and LoadFile of the Files menu: a file dialog, then SaveFile1 or LoadFile1.
    void menuSaveFile_Click();
    void menuLoadFile_Click();
    // Writes the displayed trace to `path`; a failure is told in a message box, and a file
    // already there keeps its content then.
    void SaveFile1(const std::string& path);
    // Reads a trace into the display, with its span and its start and end frequencies, and
    // stops acquisition. A file that cannot be read whole changes nothing and is told in a
    // message box naming its first faulty line.
    void LoadFile1(const std::string& path);

    // SaveParams and RecallParams.
    void Command11_Click();
    void Command12_Click();

    // Where the parameter file is: the program's folder when the file is there or the folder
    // can be written, otherwise velmora/SAinit in the user's configuration folder
    // ($XDG_CONFIG_HOME, by default ~/.config). An installed program has no such folder (an
    // empty `programFolder`) and always uses the configuration folder.
    std::string paramPath() const;

  private:
    void warn(const std::string& text);

    WindowContext& ctx_;
    StateRecord& st;
    PanelModel& panel_;
    Acquisition& acquisition_;
    Oscillator& oscillator_;
    std::string programFolder_;
    // Where the parameter file was last read or written.
    std::string ParamPath;
};

}  // namespace velmora

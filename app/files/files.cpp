/*
 * Connects the save, load and parameter commands of the window to their handlers and gives those
 * handlers one way to show a warning.
 */
#include "files/files.h"

#include "core/control_names.h"

namespace velmora {

Files::Files(WindowContext& context, Acquisition& acquisition, Oscillator& oscillator,
             std::string programFolder)
    : ctx_(context),
      st(context.st),
      panel_(context.panel),
      acquisition_(acquisition),
      oscillator_(oscillator),
      programFolder_(std::move(programFolder)) {}

// The handlers capture this object's address, so it must live as long as a click can still reach
// them.
void Files::bind(Bindings& bindings) {
    bindings.click(names::menuSaveFile, [this] { menuSaveFile_Click(); });
    bindings.click(names::menuLoadFile, [this] { menuLoadFile_Click(); });
    bindings.click(names::Command11, [this] { Command11_Click(); });
    bindings.click(names::Command12, [this] { Command12_Click(); });
}

void Files::warn(const std::string& text) {
    ctx_.host.messageBox(text, kWindowTitle, MessageIcon::Exclamation);
}

}  // namespace velmora

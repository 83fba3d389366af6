#pragma once

#include <string>

#include "core/window_context.h"

namespace velmora {

// The files of the main window: the parameter file of the oscillator settings.
class Files {
  public:
    Files(WindowContext& context, std::string programFolder);

    void bind(Bindings& bindings);

    // SaveParams and RecallParams.
    void Command11_Click();
    void Command12_Click();

  private:
    StateRecord& st;
    PanelModel& panel_;
    std::string programFolder_;
};

}  // namespace velmora

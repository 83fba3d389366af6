#pragma once

#include "core/window_context.h"

namespace velmora {

// Span selection and the sweep of the main window.
class Sweep {
  public:
    explicit Sweep(WindowContext& context);

    void bind(Bindings& bindings);

    // The narrow spans: 24, 48 and 96 KHz.
    void Option6_Click();
    void Option7_Click();
    void Option8_Click();

  private:
    WindowContext& ctx_;
    StateRecord& st;
    PanelModel& panel_;
};

}  // namespace velmora

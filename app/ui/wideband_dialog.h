#pragma once

#include "ui/panel_dialog.h"

namespace velmora::ui {

// The wideband dialog on screen: the receiver, the range, the RBW, the plan and Run/Stop.
class WidebandDialog : public PanelDialog {
  public:
    WidebandDialog(PanelModel& panel, PanelWidgets::Click click, QWidget* parent);
};

}  // namespace velmora::ui

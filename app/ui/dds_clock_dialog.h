#pragma once

#include "ui/panel_dialog.h"

namespace velmora::ui {

// The DDS clock dialog on screen, with the resulting clock as a read-only box.
class DdsClockDialog : public PanelDialog {
  public:
    DdsClockDialog(PanelModel& panel, PanelWidgets::Click click, QWidget* parent);
};

}  // namespace velmora::ui

#pragma once

#include "ui/panel_dialog.h"

namespace velmora::ui {

// The peak table dialog on screen: the search's three boxes, the table, Copy, Save and Close.
class PeakTableView : public PanelDialog {
  public:
    PeakTableView(PanelModel& panel, PanelWidgets::Click click, QWidget* parent);
};

}  // namespace velmora::ui

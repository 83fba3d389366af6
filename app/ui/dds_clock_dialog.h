#pragma once

#include <QDialog>
#include <memory>

#include "ui/panel_widgets.h"

namespace velmora::ui {

// The DDS clock dialog on screen: a modeless window over the main window showing the dialog's
// panel, with the resulting clock as a read-only box. Clicks go to `click`, as in the main
// window; closing the window (its close button, Escape) is a click on Close.
class DdsClockDialog : public QDialog {
  public:
    DdsClockDialog(PanelModel& panel, PanelWidgets::Click click, QWidget* parent);
    ~DdsClockDialog() override;

    PanelWidgets& widgets() { return *widgets_; }

    void reject() override;

  private:
    PanelWidgets::Click click_;
    std::unique_ptr<PanelWidgets> widgets_;
};

}  // namespace velmora::ui

#pragma once

#include <QDialog>
#include <memory>

#include "ui/panel_widgets.h"

namespace velmora::ui {

// A dialog window of the program on screen: a modeless window over the main window showing the
// dialog's panel. Clicks go to `click`, as in the main window; closing the window (its close
// button, Escape) is a click on its cmdClose, whose handler decides what closing means.
class PanelDialog : public QDialog {
  public:
    PanelDialog(PanelModel& panel, PanelWidgets::Click click, QWidget* parent,
                std::set<std::string, std::less<>> readOnlyBoxes = {});
    ~PanelDialog() override;

    PanelWidgets& widgets() { return *widgets_; }

    void reject() override;

  private:
    PanelWidgets::Click click_;
    std::unique_ptr<PanelWidgets> widgets_;
};

}  // namespace velmora::ui

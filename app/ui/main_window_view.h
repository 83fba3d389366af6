#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "core/loaded_controls.h"
#include "core/main_window.h"
#include "ui/control_view.h"
#include "ui/panel_widgets.h"
#include "ui/qt_host.h"

namespace velmora::ui {

// The main window on screen: the panel's widgets and menus laid out as a front panel, the chart,
// waterfall and USB control shown through their hosts. A click runs the control's handler on
// this thread; closing the window runs Form_Unload.
class MainWindowView : public QMainWindow {
  public:
    MainWindowView(PanelModel& panel, MainWindow& logic, LoadedControls& controls, QtHost& host);
    ~MainWindowView() override;

    PanelWidgets& widgets() { return *widgets_; }
    ControlView& chart() { return *chart_; }
    ControlView& waterfall() { return *waterfall_; }
    ControlView& usb() { return *usb_; }

    // Shown after the panel's caption in the title bar (for example which receiver runs).
    void setTitleNote(const QString& note);
    // A user's click on a control of the panel; what escapes its handler is shown, never fatal.
    void click(std::string_view name);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void updateTitle();

    PanelModel& panel_;
    MainWindow& logic_;
    QtHost& host_;
    QString titleNote_;
    ControlView* chart_ = nullptr;
    ControlView* waterfall_ = nullptr;
    ControlView* usb_ = nullptr;
    std::unique_ptr<PanelWidgets> widgets_;
};

}  // namespace velmora::ui

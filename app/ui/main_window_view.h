#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "core/loaded_controls.h"
#include "instrument/instrument.h"
#include "ui/control_view.h"
#include "ui/panel_widgets.h"
#include "ui/qt_host.h"

namespace velmora::ui {

// The main window on screen: the panel's widgets and menus laid out as a front panel, the chart,
// waterfall and USB control shown through their hosts. A click runs the control's handler on
// this thread; closing the window runs Form_Unload.
class MainWindowView : public QMainWindow {
  public:
    MainWindowView(PanelModel& panel, Instrument& logic, LoadedControls& controls, QtHost& host);
    ~MainWindowView() override;

    PanelWidgets& widgets() { return *widgets_; }
    ControlView& chart() { return *chart_; }
    ControlView& waterfall() { return *waterfall_; }
    ControlView& usb() { return *usb_; }

    // Shown after the panel's caption in the title bar (for example which receiver runs).
    void setTitleNote(const QString& note);
    // A user's click on a control of the panel; what escapes its handler is shown, never fatal.
    void click(std::string_view name);
    // Runs an action of the instrument's as a click runs its handler (`what` names it in a
    // report), then gives the focus to the control the action moved it to.
    void perform(const std::string& what, const std::function<void()>& action);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void updateTitle();

    PanelModel& panel_;
    Instrument& logic_;
    QtHost& host_;
    QString titleNote_;
    ControlView* chart_ = nullptr;
    ControlView* waterfall_ = nullptr;
    ControlView* usb_ = nullptr;
    std::unique_ptr<PanelWidgets> widgets_;
};

}  // namespace velmora::ui

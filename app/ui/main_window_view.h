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
#include "ui/window_gestures.h"

namespace velmora::ui {

// The main window on screen: the panel's widgets and menus laid out as a front panel, the chart,
// waterfall and USB control shown through their hosts. A click runs the control's handler on
// this thread; closing the window runs Form_Unload.
class FrequencyAxisView;
class ScaleColumn;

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

    FrequencyAxisView& axis() { return *axis_; }
    WindowGestures& gestures() { return gestures_; }
    // The window's own keys, as a press of `key` (a Qt::Key) without modifiers would run them;
    // false when the key is none of them or a text box has the focus.
    bool pressKey(int key);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void updateTitle();
    // The chart and the waterfall take the room the front panel has beyond its first size.
    void fitDisplays(QSize room);
    bool chartGesture(const automation::MouseEvent& event);
    bool waterfallGesture(const automation::MouseEvent& event);
    void addKeysHelp();

    PanelModel& panel_;
    Instrument& logic_;
    QtHost& host_;
    QString titleNote_;
    ControlView* chart_ = nullptr;
    ControlView* waterfall_ = nullptr;
    ControlView* usb_ = nullptr;
    FrequencyAxisView* axis_ = nullptr;
    ScaleColumn* scale_ = nullptr;
    QWidget* panelWidget_ = nullptr;
    // The front panel's size with the displays at their first sizes, and those sizes.
    std::optional<QSize> firstPanel_;
    QSize firstChart_;
    QSize firstWaterfall_;
    // The chart size in its own pixels that the display last spaced its grid for.
    QSize chartPixelsTold_;
    WindowGestures gestures_;
    std::unique_ptr<PanelWidgets> widgets_;
};

}  // namespace velmora::ui

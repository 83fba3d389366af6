#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "automation/control.h"
#include "core/hosted_control.h"

class QDialog;

namespace velmora::ui {

// Shows a hosted control's window bitmap at its pixel size and hands the control what happens
// to it: first paint, mouse buttons, moves, double-clicks and the wheel, with the modifiers and
// the held buttons. A right click that is not the first half of a double-click (which the
// control may use) opens a menu with the control's property page.
//
// A control's pixels are the widget's logical pixels unless it is shown at device resolution:
// then the control draws at the screen's own pixel size (twice the logical size on a screen of
// ratio 2), the widget shows that bitmap at its device pixel ratio, and mouse positions reach
// the control in its own pixels. At ratio 1 the two are the same.
class ControlView : public QWidget {
  public:
    explicit ControlView(HostedControl& control, QWidget* parent = nullptr);
    ~ControlView() override;

    HostedControl& hosted() { return control_; }
    // The property page the control describes, as a dialog; nullptr when it has none.
    std::unique_ptr<QDialog> makePropertyPage(QWidget* parent);
    // Whether a right click opens the property menu (on unless turned off).
    void setPropertyMenuEnabled(bool enabled) { propertyMenuEnabled_ = enabled; }

    // Vertical lines with a label drawn over the control's picture, at a fraction 0..1 of its
    // width (the chart's markers); asked for at every paint.
    struct Mark {
        double x;
        QString label;
    };
    void setMarks(std::function<std::vector<Mark>()> marks) { marks_ = std::move(marks); }

    // Sees the mouse before the control does; true keeps the event from the control.
    void setMouseFilter(std::function<bool(const automation::MouseEvent&)> filter) {
        mouseFilter_ = std::move(filter);
    }
    // Told after the control invalidated a part of its picture.
    void setInvalidatedListener(std::function<void()> listener) {
        invalidated_ = std::move(listener);
    }
    // Makes the control draw at the screen's pixel ratio from now on; its present size is taken
    // as the logical one.
    void showAtDeviceResolution();
    // Lays the control out at a logical size: its pixel size times the ratio it is shown at.
    void resizeControl(QSize logical);
    // The logical point of a pixel of the control.
    QPointF logicalPoint(int x, int y) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void forward(automation::MouseAction action, const QMouseEvent& event);
    void deliver(const automation::MouseEvent& event);
    void fitToWindow();
    QRect logicalRect(const raster::Rect& pixels) const;
    int controlPixel(qreal logical) const;
    void showPropertyMenu();

    HostedControl& control_;
    qreal ratio_ = 1;  // control pixels per logical pixel
    bool painted_ = false;
    bool grabbed_ = false;
    bool propertyMenuEnabled_ = true;
    QTimer propertyMenuTimer_;
    std::function<std::vector<Mark>()> marks_;
    std::function<bool(const automation::MouseEvent&)> mouseFilter_;
    std::function<void()> invalidated_;
    QPoint propertyMenuAt_;
};

}  // namespace velmora::ui

/*
 * Carries out a script's picture and mouse lines on the real window. Pictures are taken from the
 * view and written as PNG files. A mouse step finds its view by control name, is translated from
 * the automation types to Qt's, and is delivered to that view. Both need the window's view to be
 * set beforehand and throw std::runtime_error without it.
 */
#include "ui/script/qt_script_platform.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <stdexcept>

#include "ui/main_window_view.h"
#include "ui/window_pictures.h"

namespace velmora::ui {

namespace {

Qt::MouseButton qtButton(unsigned button) {
    switch (button) {
        case automation::LeftButton:
            return Qt::LeftButton;
        case automation::RightButton:
            return Qt::RightButton;
        case automation::MiddleButton:
            return Qt::MiddleButton;
        default:
            return Qt::NoButton;
    }
}

// Translates the set of held buttons bit by bit; an empty mask stays empty, as for a move with
// nothing pressed.
Qt::MouseButtons qtButtons(unsigned buttons) {
    Qt::MouseButtons held;
    for (unsigned b : {automation::LeftButton, automation::RightButton, automation::MiddleButton}) {
        if (buttons & b)
            held |= qtButton(b);
    }
    return held;
}

QEvent::Type qtEventType(automation::MouseAction action) {
    switch (action) {
        case automation::MouseAction::Press:
            return QEvent::MouseButtonPress;
        case automation::MouseAction::Release:
            return QEvent::MouseButtonRelease;
        case automation::MouseAction::DoubleClick:
            return QEvent::MouseButtonDblClick;
        case automation::MouseAction::Move:
        case automation::MouseAction::Wheel:
            break;
    }
    return QEvent::MouseMove;
}

}  // namespace

void QtScriptPlatform::savePng(script::Picture picture, const std::filesystem::path& path) {
    if (view_ == nullptr)
        throw std::runtime_error("the window is not there yet");
    switch (picture) {
        case script::Picture::Window:
            writePng(pictureOf(*view_, WindowPicture::Window), path);
            return;
        case script::Picture::Chart:
            writePng(pictureOf(*view_, WindowPicture::Chart), path);
            return;
        case script::Picture::Waterfall:
            writePng(pictureOf(*view_, WindowPicture::Waterfall), path);
            return;
    }
}

// A Qt mouse event sent to the control's view, as the window system sends a user's.
void QtScriptPlatform::mouse(const std::string& control, const automation::MouseEvent& event) {
    if (view_ == nullptr)
        throw std::runtime_error("the window is not there yet");
    ControlView* target = nullptr;
    // Only these two hosted controls can be addressed; the name must match exactly, or target
    // stays null and the call throws.
    for (ControlView* view : {&view_->chart(), &view_->waterfall()}) {
        if (view->hosted().name() == control)
            target = view;
    }
    if (target == nullptr)
        throw std::runtime_error("the window has no control " + control);
    // A script cannot answer the property menu a right click opens.
    target->setPropertyMenuEnabled(false);
    Qt::KeyboardModifiers modifiers;
    if (event.modifiers & automation::ShiftModifier)
        modifiers |= Qt::ShiftModifier;
    if (event.modifiers & automation::ControlModifier)
        modifiers |= Qt::ControlModifier;
    // The event counts in the control's pixels, while Qt wants a position in the widget's logical
    // coordinates and the same point on the screen.
    const QPointF at = target->logicalPoint(event.x, event.y);
    QMouseEvent qtEvent(qtEventType(event.action), at, target->mapToGlobal(at),
                        qtButton(event.button), qtButtons(event.buttons), modifiers);
    // sendEvent delivers at once, so the view has handled the event when this returns. It does not
    // take ownership, which is why a local event will do.
    QCoreApplication::sendEvent(target, &qtEvent);
}

}  // namespace velmora::ui

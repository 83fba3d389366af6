#include "ui/control_view.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "ui/qt_host.h"

namespace velmora::ui {

namespace {

// Buttons other than these three become NoButton, but their events are still forwarded.
unsigned buttonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return automation::LeftButton;
        case Qt::RightButton:
            return automation::RightButton;
        case Qt::MiddleButton:
            return automation::MiddleButton;
        default:
            return automation::NoButton;
    }
}

unsigned buttonsOf(Qt::MouseButtons buttons) {
    unsigned held = automation::NoButton;
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (buttons & b)
            held |= buttonOf(b);
    }
    return held;
}

unsigned modifiersOf(Qt::KeyboardModifiers modifiers) {
    unsigned held = automation::NoModifier;
    if (modifiers & Qt::ShiftModifier)
        held |= automation::ShiftModifier;
    if (modifiers & Qt::ControlModifier)
        held |= automation::ControlModifier;
    return held;
}

}  // namespace

ControlView::ControlView(HostedControl& control, QWidget* parent)
    : QWidget(parent), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitToWindow();
    propertyMenuTimer_.setSingleShot(true);
    connect(&propertyMenuTimer_, &QTimer::timeout, this, [this] { showPropertyMenu(); });
    control_.setViewListener({
        [this](const raster::Rect& r) {
            update(logicalRect(r));
            if (invalidated_)
                invalidated_();
        },
        [this](int, int) { fitToWindow(); },
        [this](bool captured) {
            // Qt holds the mouse for the widget while a button is down; a capture asked for
            // without one takes the mouse explicitly.
            if (captured && QApplication::mouseButtons() == Qt::NoButton && !grabbed_) {
                grabMouse();
                grabbed_ = true;
            } else if (!captured && grabbed_) {
                releaseMouse();
                grabbed_ = false;
            }
        },
        // The widget's own copy moves: only what the move uncovered is drawn and sent again. A
        // move by part of a logical pixel cannot be made that way.
        [this](const raster::Rect& r, int dx, int dy) {
            if (ratio_ == 1)
                scroll(dx, dy, QRect(r.left, r.top, r.width(), r.height()));
            else
                update(logicalRect(r));
        },
    });
}

ControlView::~ControlView() {
    // The callbacks hold this widget's address and the control is only referenced, so the listener
    // must be emptied before the widget goes.
    control_.setViewListener({});
}

QSize ControlView::sizeHint() const {
    return logicalRect({0, 0, control_.window().width(), control_.window().height()}).size();
}

void ControlView::fitToWindow() {
    setFixedSize(sizeHint());
    update();
}

void ControlView::showAtDeviceResolution() {
    const QSize logical = sizeHint();
    ratio_ = devicePixelRatioF();
    resizeControl(logical);
    fitToWindow();
}

// At a ratio that is not whole the control takes the device pixels that lie wholly inside the
// logical size, so that the widget keeps that size.
void ControlView::resizeControl(QSize logical) {
    control_.resize(static_cast<int>(std::floor(logical.width() * ratio_)),
                    static_cast<int>(std::floor(logical.height() * ratio_)));
}

QPointF ControlView::logicalPoint(int x, int y) const {
    return {x / ratio_, y / ratio_};
}

// The logical pixels that show any of the control's pixels in the rectangle.
QRect ControlView::logicalRect(const raster::Rect& pixels) const {
    if (ratio_ == 1)
        return {pixels.left, pixels.top, pixels.width(), pixels.height()};
    const QPoint topLeft(static_cast<int>(std::floor(pixels.left / ratio_)),
                         static_cast<int>(std::floor(pixels.top / ratio_)));
    const QPoint end(static_cast<int>(std::ceil(pixels.right / ratio_)),
                     static_cast<int>(std::ceil(pixels.bottom / ratio_)));
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

// The control's pixel under a logical coordinate.
int ControlView::controlPixel(qreal logical) const {
    return static_cast<int>(std::floor(logical * ratio_));
}

// The control draws its window the first time it is shown; afterwards the bitmap keeps the
// picture and the control invalidates what it changes.
void ControlView::showEvent(QShowEvent*) {
    if (painted_)
        return;
    painted_ = true;
    control_.control().onPaint(control_.window().rect());
}

void ControlView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const raster::Bitmap& window = control_.window();
    if (window.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    // Only the parts the control invalidated (or the windowing system exposed) are drawn. Shown
    // at logical size on a screen of a ratio above 1, every control pixel becomes a sharp block.
    // Each part is clipped to itself: under the event's clip of many rectangles Qt would copy
    // the image span by span, spread over its thread pool, which costs more in waking threads
    // than the copy itself.
    QImage image = imageOf(window);
    image.setDevicePixelRatio(ratio_);
    const QRect shown = rect().intersected(logicalRect(window.rect()));
    for (const QRect& part : event->region()) {
        const QRect logical = part.intersected(shown);
        if (logical.isEmpty())
            continue;
        painter.setClipRect(logical);
        if (ratio_ == 1) {
            painter.drawImage(logical, image, logical);
            continue;
        }
        const QRectF target(logical);
        const QRectF source(target.left() * ratio_, target.top() * ratio_, target.width() * ratio_,
                            target.height() * ratio_);
        painter.drawImage(target, image, source);
    }
    painter.setClipping(false);
    if (!marks_)
        return;
    painter.setPen(QPen(QColor(0xC0, 0x00, 0xC0), 1, Qt::DashLine));
    for (const Mark& mark : marks_()) {
        const int x = static_cast<int>(mark.x * width());
        painter.drawLine(x, 0, x, height() - 1);
        painter.drawText(x + 3, painter.fontMetrics().ascent() + 2, mark.label);
    }
}

void ControlView::forward(automation::MouseAction action, const QMouseEvent& event) {
    automation::MouseEvent m;
    m.action = action;
    m.button = buttonOf(event.button());
    m.buttons = buttonsOf(event.buttons());
    m.modifiers = modifiersOf(event.modifiers());
    m.x = controlPixel(event.position().x());
    m.y = controlPixel(event.position().y());
    deliver(m);
}

void ControlView::deliver(const automation::MouseEvent& event) {
    // A filter that returns true consumes the event, and the control never sees it.
    if (mouseFilter_ && mouseFilter_(event))
        return;
    control_.control().onMouse(event);
}

void ControlView::mousePressEvent(QMouseEvent* event) {
    // A new press cancels a menu still waiting to open.
    propertyMenuTimer_.stop();
    forward(automation::MouseAction::Press, *event);
}

void ControlView::mouseReleaseEvent(QMouseEvent* event) {
    forward(automation::MouseAction::Release, *event);
    // The control gets the release first. The menu then needs three things: it is enabled, the
    // right button was the last one held, and the control has a page with a title.
    if (propertyMenuEnabled_ && event->button() == Qt::RightButton &&
        event->buttons() == Qt::NoButton && !control_.control().propertyPage().title.empty()) {
        propertyMenuAt_ = event->position().toPoint();
        // The wait leaves time for another press to stop the timer; the position is kept because
        // the timeout carries none.
        propertyMenuTimer_.start(QApplication::doubleClickInterval());
    }
}

void ControlView::mouseMoveEvent(QMouseEvent* event) {
    forward(automation::MouseAction::Move, *event);
}

void ControlView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt reports the second press of a double click here and not in mousePressEvent, so the timer
    // must be stopped here too.
    propertyMenuTimer_.stop();
    forward(automation::MouseAction::DoubleClick, *event);
}

void ControlView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    automation::MouseEvent m;
    m.action = automation::MouseAction::Wheel;
    m.buttons = buttonsOf(event->buttons());
    m.modifiers = modifiersOf(event->modifiers());
    m.x = controlPixel(event->position().x());
    m.y = controlPixel(event->position().y());
    m.wheelDelta = delta;
    deliver(m);
}

// Returns null when the control's page has no title, so callers must test the result. The caller
// owns the dialog even when it has a parent; deleting it also removes it from that parent.
std::unique_ptr<QDialog> ControlView::makePropertyPage(QWidget* parent) {
    const automation::PropertyPageInfo page = control_.control().propertyPage();
    if (page.title.empty())
        return nullptr;
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(QString::fromStdString(page.title));
    // The layout, label and button box have the dialog as parent and are deleted with it, so the
    // raw pointers need no cleanup.
    auto* layout = new QVBoxLayout(dialog.get());
    auto* text = new QLabel(QString::fromStdString(page.staticText), dialog.get());
    text->setWordWrap(true);
    text->setMinimumWidth(280);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    layout->addWidget(buttons);
    return dialog;
}

void ControlView::showPropertyMenu() {
    QMenu menu(this);
    QAction* properties = menu.addAction(QStringLiteral("Properties..."));
    // exec blocks until the menu closes and returns null when it is dismissed, which also ends
    // here. The position is mapped only now, so the menu follows a window moved during the wait.
    if (menu.exec(mapToGlobal(propertyMenuAt_)) != properties)
        return;
    // The page is fetched again, as it may have lost its title since the click.
    if (std::unique_ptr<QDialog> page = makePropertyPage(this))
        page->exec();
}

}  // namespace velmora::ui

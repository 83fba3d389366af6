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

// Client pixels: the widget's logical pixels are the control's pixels at every scale factor.
int pixel(qreal coordinate) {
    return static_cast<int>(std::floor(coordinate));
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
            update(r.left, r.top, r.width(), r.height());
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
        // The widget's own copy moves: only what the move uncovered is drawn and sent again.
        [this](const raster::Rect& r, int dx, int dy) {
            scroll(dx, dy, QRect(r.left, r.top, r.width(), r.height()));
        },
    });
}

ControlView::~ControlView() {
    control_.setViewListener({});
}

QSize ControlView::sizeHint() const {
    return {control_.window().width(), control_.window().height()};
}

void ControlView::fitToWindow() {
    setFixedSize(control_.window().width(), control_.window().height());
    update();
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
    // Only the parts the control invalidated (or the windowing system exposed) are drawn. At a
    // scale factor above 1 every control pixel becomes a sharp square block. Each part is clipped
    // to itself: under the event's clip of many rectangles Qt would copy the image span by span,
    // spread over its thread pool, which costs more in waking threads than the copy itself.
    const QImage image = imageOf(window);
    for (const QRect& part : event->region()) {
        const QRect pixels = part.intersected(image.rect());
        if (pixels.isEmpty())
            continue;
        painter.setClipRect(pixels);
        painter.drawImage(pixels, image, pixels);
    }
    painter.setClipping(false);
    if (!marks_)
        return;
    painter.setPen(QPen(QColor(0xC0, 0x00, 0xC0), 1, Qt::DashLine));
    for (const Mark& mark : marks_()) {
        const int x = static_cast<int>(mark.x * window.width());
        painter.drawLine(x, 0, x, window.height() - 1);
        painter.drawText(x + 3, painter.fontMetrics().ascent() + 2, mark.label);
    }
}

void ControlView::forward(automation::MouseAction action, const QMouseEvent& event) {
    automation::MouseEvent m;
    m.action = action;
    m.button = buttonOf(event.button());
    m.buttons = buttonsOf(event.buttons());
    m.modifiers = modifiersOf(event.modifiers());
    m.x = pixel(event.position().x());
    m.y = pixel(event.position().y());
    deliver(m);
}

void ControlView::deliver(const automation::MouseEvent& event) {
    if (mouseFilter_ && mouseFilter_(event))
        return;
    control_.control().onMouse(event);
}

void ControlView::mousePressEvent(QMouseEvent* event) {
    propertyMenuTimer_.stop();
    forward(automation::MouseAction::Press, *event);
}

void ControlView::mouseReleaseEvent(QMouseEvent* event) {
    forward(automation::MouseAction::Release, *event);
    if (propertyMenuEnabled_ && event->button() == Qt::RightButton &&
        event->buttons() == Qt::NoButton && !control_.control().propertyPage().title.empty()) {
        propertyMenuAt_ = event->position().toPoint();
        propertyMenuTimer_.start(QApplication::doubleClickInterval());
    }
}

void ControlView::mouseMoveEvent(QMouseEvent* event) {
    forward(automation::MouseAction::Move, *event);
}

void ControlView::mouseDoubleClickEvent(QMouseEvent* event) {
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
    m.x = pixel(event->position().x());
    m.y = pixel(event->position().y());
    m.wheelDelta = delta;
    deliver(m);
}

std::unique_ptr<QDialog> ControlView::makePropertyPage(QWidget* parent) {
    const automation::PropertyPageInfo page = control_.control().propertyPage();
    if (page.title.empty())
        return nullptr;
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(QString::fromStdString(page.title));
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
    if (menu.exec(mapToGlobal(propertyMenuAt_)) != properties)
        return;
    if (std::unique_ptr<QDialog> page = makePropertyPage(this))
        page->exec();
}

}  // namespace velmora::ui

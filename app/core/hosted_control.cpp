/*
 * Stands between one control and its surroundings: calls from the control are forwarded to the
 * view's callbacks, the event handler or the host, and a callback that is not set is skipped. Size
 * changes from the stored state, the container and the control itself all pass through resize,
 * which keeps bitmap, control and view at one size. create must run before control() is used, as
 * control_ is null until then.
 */
#include "core/hosted_control.h"

namespace velmora {

HostedControl::HostedControl(std::string name, WindowHost& host,
                             std::map<std::string, automation::Variant> ambients)
    : name_(std::move(name)), host_(host), ambients_(ambients.begin(), ambients.end()) {}

// The control goes before its window, which it may still draw into while it is destroyed.
HostedControl::~HostedControl() {
    // Done here because view_ and eventHandler_ are declared after control_ and would be destroyed
    // before it; this way a call the control makes while closing still finds them.
    control_.reset();
}

void HostedControl::create(const automation::ControlLibrary& library, const std::string& progId,
                           std::span<const uint8_t> storedState, int defaultWidth,
                           int defaultHeight) {
    control_ = library.create(progId, *this);
    int width = defaultWidth;
    int height = defaultHeight;
    if (!storedState.empty()) {
        if (const auto extent = automation::loadStream(*control_, storedState)) {
            std::tie(width, height) = automation::pixelsFromExtent(*extent);
        }
    }
    resize(width, height);
}

void HostedControl::resize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    // An unchanged size ends here, so a control that answers onSize by requesting the same size
    // does not loop.
    if (width == window_.width() && height == window_.height())
        return;
    // The bitmap is resized before onSize, so the control can draw at the new size at once.
    window_.resize(width, height);
    // control_ is still null if the control asks for a size while library.create is running.
    if (control_)
        control_->onSize(width, height);
    if (view_.resized)
        view_.resized(width, height);
}

void HostedControl::invalidate(const raster::Rect& rect) {
    if (view_.invalidated)
        view_.invalidated(rect);
}

void HostedControl::scroll(const raster::Rect& rect, int dx, int dy) {
    if (view_.scrolled)
        view_.scrolled(rect, dx, dy);
    else
        invalidate(rect);
}

void HostedControl::setCapture(bool captured) {
    if (view_.captureChanged)
        view_.captureChanged(captured);
}

void HostedControl::fireEvent(automation::DispId id, std::span<const automation::Variant> args) {
    if (eventHandler_)
        eventHandler_(id, args);
}

void HostedControl::messageBox(std::string_view text, std::string_view title,
                               automation::MessageIcon icon) {
    host_.messageBox(text, title, [icon] {
        switch (icon) {
            case automation::MessageIcon::Information:
                return MessageIcon::Information;
            case automation::MessageIcon::Exclamation:
                return MessageIcon::Exclamation;
            case automation::MessageIcon::Critical:
                return MessageIcon::Critical;
            case automation::MessageIcon::Question:
                return MessageIcon::Question;
            case automation::MessageIcon::None:
                break;
        }
        return MessageIcon::None;
    }());
}

void HostedControl::aboutBox(const automation::AboutBoxInfo& info) {
    host_.aboutBox(info.title, info.line, info.button);
}

bool HostedControl::setClipboardBitmap(const raster::Bitmap& bitmap) {
    return host_.setClipboardImage(bitmap);
}

std::optional<automation::Variant> HostedControl::ambient(std::string_view name) {
    auto it = ambients_.find(name);
    if (it == ambients_.end())
        return std::nullopt;
    return it->second;
}

}  // namespace velmora

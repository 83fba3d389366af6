#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "automation/dispatch.h"
#include "automation/stored_state.h"
#include "raster/bitmap.h"

namespace automation {

enum class MouseAction { Press, Release, Move, DoubleClick, Wheel };

enum MouseButton : unsigned {
    NoButton = 0,
    LeftButton = 1,
    RightButton = 2,
    MiddleButton = 4,
};

enum KeyModifier : unsigned {
    NoModifier = 0,
    ShiftModifier = 1,
    ControlModifier = 2,
};

struct MouseEvent {
    MouseAction action = MouseAction::Move;
    unsigned button = NoButton;   // the button that changed (Press, Release, DoubleClick)
    unsigned buttons = NoButton;  // all buttons held after the event
    unsigned modifiers = NoModifier;
    int x = 0;  // client pixels; may lie outside the window while the mouse is captured
    int y = 0;
    int wheelDelta = 0;  // positive: turned away from the user
};

enum class MessageIcon { None, Information, Exclamation, Critical, Question };

// A property page as the control describes it; the host shows it.
struct PropertyPageInfo {
    std::string title;       // "General"
    std::string staticText;  // the page's single line of text
};

struct AboutBoxInfo {
    std::string title;
    std::string line;
    std::string button = "OK";
};

// The container's side of a hosted control.
class Site {
  public:
    virtual ~Site() = default;

    // The control's window: a bitmap of the client size that the site owns and shows.
    virtual raster::Bitmap& window() = 0;
    // Part of the window changed and must be shown.
    virtual void invalidate(const raster::Rect& rect) = 0;
    // The pixels inside `rect` moved by dx, dy in the window, which already holds the moved
    // picture: a host that shows a copy may move its copy alike rather than show the part again.
    // What the move uncovered is invalidated separately.
    virtual void scroll(const raster::Rect& rect, int dx, int dy) {
        (void)dx;
        (void)dy;
        invalidate(rect);
    }
    // The control asks to be resized (client pixels); the site answers with Control::onSize.
    virtual void requestResize(int width, int height) = 0;
    // Mouse capture while a button is held.
    virtual void setCapture(bool captured) = 0;

    // Events, fired synchronously: the host's handler runs before this returns.
    virtual void fireEvent(DispId id, std::span<const Variant> args) = 0;

    // A modal message box with an OK button.
    virtual void messageBox(std::string_view text, std::string_view title, MessageIcon icon) = 0;
    virtual void aboutBox(const AboutBoxInfo& info) = 0;
    // Replaces the clipboard's contents with a bitmap; false when the clipboard can't be had.
    virtual bool setClipboardBitmap(const raster::Bitmap& bitmap) = 0;
    // Ambient properties of the container (for example "Hardware"); nullopt when absent.
    virtual std::optional<Variant> ambient(std::string_view name) = 0;
};

// A hosted control: a Dispatch plus the window callbacks and the stored-state exchange.
class Control : public Dispatch {
  public:
    // The client size changed (the site's window bitmap already has the new size).
    virtual void onSize(int width, int height) = 0;
    // Repaint the given part of the window.
    virtual void onPaint(const raster::Rect& invalid) = 0;
    virtual void onMouse(const MouseEvent& event) = 0;
    // The stored-state items after the framework part, in their fixed order.
    virtual void exchangeState(PropExchange& exchange) = 0;
    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    virtual PropertyPageInfo propertyPage() const = 0;
};

// Stored state of a control in both forms. Loading hands the framework part's extent back so
// the host can size the control.
std::vector<uint8_t> saveStream(Control& control, const Extent& extent);
std::optional<Extent> loadStream(Control& control, std::span<const uint8_t> bytes);
PropertyBag saveBag(Control& control, const Extent& extent);
std::optional<Extent> loadBag(Control& control, const PropertyBag& bag);

}  // namespace automation

// The one C entry point of a control library: creates the control named by its programmatic
// identifier, or returns nullptr when the library does not hold it. The control is deleted
// with velmora_destroy_control from the same library. They stay visible when a library hides
// everything else.
extern "C" {
__attribute__((visibility("default"))) automation::Control* velmora_create_control(
    const char* progId, automation::Site* site);
__attribute__((visibility("default"))) void velmora_destroy_control(automation::Control* control);
}

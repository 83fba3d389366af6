#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "automation/control.h"
#include "automation/loader.h"
#include "core/window_host.h"

namespace velmora {

// The container's side of one control of the main window: it owns the control's window bitmap,
// passes the control's message boxes, About box and clipboard copies to the host, hands its
// events to the window's handler and tells a view what to repaint.
class HostedControl : public automation::Site {
  public:
    using EventHandler =
        std::function<void(automation::DispId, std::span<const automation::Variant>)>;

    // What a view of the control learns.
    struct ViewListener {
        std::function<void(const raster::Rect&)> invalidated;
        std::function<void(int width, int height)> resized;
        std::function<void(bool captured)> captureChanged;
        // The picture inside the rectangle moved by dx, dy; without a listener it is invalidated.
        std::function<void(const raster::Rect&, int dx, int dy)> scrolled;
    };

    HostedControl(std::string name, WindowHost& host,
                  std::map<std::string, automation::Variant> ambients);
    ~HostedControl() override;

    // Creates the control from its library, loads the stored state (binary stream; empty for
    // none) and sizes it to the stored extent, or to `defaultWidth` x `defaultHeight`.
    // Raises automation::LoadError naming the library.
    void create(const automation::ControlLibrary& library, const std::string& progId,
                std::span<const uint8_t> storedState, int defaultWidth, int defaultHeight);

    const std::string& name() const { return name_; }
    automation::Control& control() { return *control_; }
    automation::Dispatch* dispatch() { return control_.get(); }

    void setEventHandler(EventHandler handler) { eventHandler_ = std::move(handler); }
    void setViewListener(ViewListener listener) { view_ = std::move(listener); }

    // The container lays the control out at a new size.
    void resize(int width, int height);

    // Site.
    raster::Bitmap& window() override { return window_; }
    void invalidate(const raster::Rect& rect) override;
    void scroll(const raster::Rect& rect, int dx, int dy) override;
    void requestResize(int width, int height) override { resize(width, height); }
    void setCapture(bool captured) override;
    void fireEvent(automation::DispId id, std::span<const automation::Variant> args) override;
    void messageBox(std::string_view text, std::string_view title,
                    automation::MessageIcon icon) override;
    void aboutBox(const automation::AboutBoxInfo& info) override;
    bool setClipboardBitmap(const raster::Bitmap& bitmap) override;
    std::optional<automation::Variant> ambient(std::string_view name) override;

  private:
    std::string name_;
    WindowHost& host_;
    std::map<std::string, automation::Variant, std::less<>> ambients_;
    raster::Bitmap window_;
    automation::ControlPtr control_;
    EventHandler eventHandler_;
    ViewListener view_;
};

}  // namespace velmora

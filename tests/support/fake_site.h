#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "automation/control.h"

namespace testsupport {

// A container for one control in tests: owns the window bitmap and records everything the
// control asks of its host.
class FakeSite : public automation::Site {
public:
    struct Event {
        automation::DispId id;
        std::vector<automation::Variant> args;
    };
    struct Scroll {
        raster::Rect rect;
        int dx;
        int dy;
    };
    struct Message {
        std::string text;
        std::string title;
        automation::MessageIcon icon;
    };

    // The control this site hosts; requestResize is answered through it.
    void attach(automation::Control* control) { control_ = control; }
    // Gives the window a size and tells the control, as a container does when it lays out.
    void resize(int width, int height);

    raster::Bitmap& window() override { return window_; }
    void invalidate(const raster::Rect& rect) override { invalidated.push_back(rect); }
    void scroll(const raster::Rect& rect, int dx, int dy) override {
        scrolls.push_back({rect, dx, dy});
    }
    void requestResize(int width, int height) override { resize(width, height); }
    void setCapture(bool captured) override { this->captured = captured; }
    void fireEvent(automation::DispId id, std::span<const automation::Variant> args) override {
        events.push_back({id, {args.begin(), args.end()}});
    }
    void messageBox(std::string_view text, std::string_view title,
                    automation::MessageIcon icon) override {
        messages.push_back({std::string(text), std::string(title), icon});
    }
    void aboutBox(const automation::AboutBoxInfo& info) override { aboutBoxes.push_back(info); }
    bool setClipboardBitmap(const raster::Bitmap& bitmap) override {
        clipboard = bitmap;
        return clipboardAvailable;
    }
    std::optional<automation::Variant> ambient(std::string_view name) override {
        auto it = ambients.find(std::string(name));
        if (it == ambients.end()) return std::nullopt;
        return it->second;
    }

    raster::Bitmap window_;
    std::vector<raster::Rect> invalidated;
    std::vector<Scroll> scrolls;
    std::vector<Event> events;
    std::vector<Message> messages;
    std::vector<automation::AboutBoxInfo> aboutBoxes;
    std::optional<raster::Bitmap> clipboard;
    bool clipboardAvailable = true;
    bool captured = false;
    std::map<std::string, automation::Variant> ambients;

private:
    automation::Control* control_ = nullptr;
};

inline void FakeSite::resize(int width, int height) {
    window_.resize(width, height);
    if (control_ != nullptr) control_->onSize(width, height);
}

}  // namespace testsupport

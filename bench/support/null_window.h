#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/control_names.h"
#include "instrument/instrument.h"

namespace benchsupport {

// A control that answers every call with 0 and draws nothing.
class NullControl : public automation::Dispatch {
  public:
    automation::Variant invoke(automation::DispId, automation::InvokeKind,
                               std::span<const automation::Variant>) override {
        return automation::Variant::fromI4(0);
    }
};

class NullHost : public velmora::WindowHost {
  public:
    void doEvents() override {}
    void waitForEvents(int) override {}
    void messageBox(std::string_view, std::string_view, velmora::MessageIcon) override {}
    std::optional<std::string> openFileDialog(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFileDialog(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    void endProgram() override {}
    bool setClipboardImage(const raster::Bitmap&) override { return false; }
    void aboutBox(std::string_view, std::string_view, std::string_view) override {}
};

// The main window's logic on controls that do nothing, after start-up, with a tone over a
// little noise in its capture buffer: a benchmark measures the program's own work.
struct NullWindow {
    NullWindow() {
        velmora::InstrumentSetup setup;
        setup.programFolder = "/nonexistent";
        setup.controls = velmora::ControlHandles{&usb, &chart, &waterfall};
        window = std::make_unique<velmora::Instrument>(host, std::move(setup));
        panel = &window->panel();
        window->oscillator().enterLo("24,456,897");
        uint32_t x = 1;
        for (int n = 0; n < 1024; ++n) {
            x = x * 1664525u + 1013904223u;
            const double noise = static_cast<int32_t>(x >> 20) - 2048;
            window->acquisition().chain().RawBuf[2 * n] =
                static_cast<int16_t>(std::lround(16000 * std::cos(0.3 * n) + noise));
        }
    }
    NullControl usb, chart, waterfall;
    NullHost host;
    std::unique_ptr<velmora::Instrument> window;
    velmora::PanelModel* panel = nullptr;
};

inline NullWindow& sharedNullWindow() {
    static NullWindow w;
    return w;
}

}  // namespace benchsupport

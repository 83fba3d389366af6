#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/loader.h"
#include "core/bindings.h"
#include "core/control_handles.h"
#include "core/hosted_control.h"

namespace velmora {

// The three controls of the main window, created from the libraries in the program's folder
// with the state the window design stores for them.
class LoadedControls {
  public:
    static constexpr const char* kUsbLibrary = "libUSB.so";
    static constexpr const char* kChartLibrary = "libCorvane.so";
    static constexpr const char* kWaterfallLibrary = "libNimbrel.so";

    // `hardware` is the USB control's "Hardware" ambient property: "hid" for the real board,
    // "sim" for the simulated one. Raises automation::LoadError naming the library that could
    // not be loaded and why.
    LoadedControls(WindowHost& host, const std::string& folder, const std::string& hardware);
    ~LoadedControls();

    HostedControl& USB1() { return *usb_; }
    HostedControl& Corvane1() { return *chart_; }
    HostedControl& Nimbrel1() { return *waterfall_; }
    ControlHandles controls() {
        return {usb_->dispatch(), chart_->dispatch(), waterfall_->dispatch()};
    }
    // The control of that name ("USB1", "Corvane1", "Nimbrel1"), or nullptr.
    HostedControl* find(std::string_view name);
    // From now on the controls' events go to the window's handlers in `events`; nullptr ends it.
    void connectEvents(const ControlEvents* events);

  private:
    // Libraries outlive the controls made from them.
    std::vector<std::unique_ptr<automation::ControlLibrary>> libraries_;
    std::unique_ptr<HostedControl> usb_;
    std::unique_ptr<HostedControl> chart_;
    std::unique_ptr<HostedControl> waterfall_;
};

// The stored states the window design holds for the chart and the waterfall, as binary streams.
std::vector<uint8_t> chartDesignState();
std::vector<uint8_t> waterfallDesignState();

}  // namespace velmora

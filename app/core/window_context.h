#pragma once

#include "core/bindings.h"
#include "core/control_handles.h"
#include "core/handler_runner.h"
#include "core/panel_model.h"
#include "core/state_record.h"
#include "core/window_host.h"

namespace velmora {

class Acquisition;
class Sweep;
class Oscillator;
class Files;
class Display;

// The main window's caption, also the title of its message boxes.
inline constexpr const char* kWindowTitle = "RF Spectrum Analyzer";

// What the subsystems of the main window share: the state record, the panel, the three
// controls, the host, the handler runner and the processing states. Each subsystem calls
// another through it, on that subsystem's own object.
struct WindowContext {
    WindowContext(PanelModel& panel, ControlHandles controls, WindowHost& host)
        : panel(panel), controls(controls), host(host), handlers(host, kWindowTitle) {}
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    Acquisition& acquisition() const { return *subsystems.acquisition; }
    Sweep& sweep() const { return *subsystems.sweep; }
    Oscillator& oscillator() const { return *subsystems.oscillator; }
    Files& files() const { return *subsystems.files; }
    Display& display() const { return *subsystems.display; }

    StateRecord st;
    PanelModel& panel;
    ControlHandles controls;
    WindowHost& host;
    HandlerRunner handlers;
    ProcessingStates states;
    // The events of the hosted controls, passed on by their container.
    ControlEvents events;

    // Set by the composition root once every subsystem exists.
    struct {
        Acquisition* acquisition = nullptr;
        Sweep* sweep = nullptr;
        Oscillator* oscillator = nullptr;
        Files* files = nullptr;
        Display* display = nullptr;
    } subsystems;
};

}  // namespace velmora

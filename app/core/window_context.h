#pragma once

#include "core/bindings.h"
#include "core/control_handles.h"
#include "core/handler_runner.h"
#include "core/panel_model.h"
#include "core/state_record.h"
#include "core/trace.h"
#include "core/window_host.h"

namespace velmora {

// The main window's caption, also the title of its message boxes.
inline constexpr const char* kWindowTitle = "RF Spectrum Analyzer";

// What every subsystem of the main window shares: the shared state, the panel, the three
// controls, the host, the handler runner, the processing states, the control events and the
// sinks of the traces. A subsystem that uses another is given it in its constructor.
struct WindowContext {
    WindowContext(PanelModel& panel, ControlHandles controls, WindowHost& host)
        : panel(panel), controls(controls), host(host), handlers(host, kWindowTitle) {}
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    StateRecord st;
    PanelModel& panel;
    ControlHandles controls;
    WindowHost& host;
    HandlerRunner handlers;
    ProcessingStates states;
    // The events of the hosted controls, passed on by their container.
    ControlEvents events;
    TraceSinks traces;
};

}  // namespace velmora

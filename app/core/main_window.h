#pragma once

#include <string>

#include "core/acquisition.h"
#include "core/window_context.h"
#include "display/display.h"
#include "files/files.h"
#include "oscillator/oscillator.h"
#include "sweep/sweep.h"

namespace velmora {

// The main window's logic: the shared context and one object per subsystem, each of which
// binds its own handlers and processing states.
class MainWindow {
  public:
    MainWindow(PanelModel& panel, ControlHandles controls, WindowHost& host,
               SoundInputFactory soundInputFactory, std::string programFolder);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    WindowContext& context() { return context_; }
    StateRecord& st() { return context_.st; }
    Acquisition& acquisition() { return acquisition_; }
    Sweep& sweep() { return sweep_; }
    Oscillator& oscillator() { return oscillator_; }
    Files& files() { return files_; }
    Display& display() { return display_; }

  private:
    WindowContext context_;
    Acquisition acquisition_;
    Sweep sweep_;
    Oscillator oscillator_;
    Files files_;
    Display display_;
};

}  // namespace velmora

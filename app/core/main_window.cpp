/*
 * Wires the main window together. context_ is built first because each subsystem is constructed
 * from it.
 */
#include "core/main_window.h"

namespace velmora {

MainWindow::MainWindow(PanelModel& panel, ControlHandles controls, WindowHost& host,
                       SoundInputFactory soundInputFactory, std::string programFolder)
    : context_(panel, controls, host),
      acquisition_(context_, std::move(soundInputFactory)),
      sweep_(context_),
      oscillator_(context_),
      files_(context_, std::move(programFolder)),
      display_(context_) {
    // The context learns the subsystems' addresses before any handler is bound, so handlers of one
    // subsystem can reach another through it.
    context_.subsystems = {&acquisition_, &sweep_, &oscillator_, &files_, &display_};
    Bindings bindings(panel, context_.handlers, context_.states, context_.events);
    acquisition_.bind(bindings);
    sweep_.bind(bindings);
    oscillator_.bind(bindings);
    files_.bind(bindings);
    display_.bind(bindings);
}

}  // namespace velmora

#include "core/main_window.h"

namespace velmora {

MainWindow::MainWindow(PanelModel& panel, ControlHandles controls, WindowHost& host,
                       SoundInputFactory soundInputFactory, std::string programFolder)
    : context_(panel, controls, host),
      acquisition_(context_, std::move(soundInputFactory)),
      sweep_(context_),
      oscillator_(context_),
      files_(context_, std::move(programFolder)) {
    context_.subsystems = {&acquisition_, &sweep_, &oscillator_, &files_};
    Bindings bindings(panel, context_.handlers, context_.states);
    acquisition_.bind(bindings);
    sweep_.bind(bindings);
    oscillator_.bind(bindings);
    files_.bind(bindings);
}

}  // namespace velmora

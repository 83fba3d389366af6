#pragma once

class QWidget;

namespace velmora::ui {

class ProgramSettings;

// The main window's size and place between runs, in the program's settings file (key "window").
// Restoring a place that no screen shows any more leaves the window where the system puts it.
void restoreWindowPlace(QWidget& window, const ProgramSettings& settings);
// False when the settings file cannot be written; the window is not worth a message for that.
bool keepWindowPlace(const QWidget& window, ProgramSettings& settings);

}  // namespace velmora::ui

#pragma once

#include <QString>

#include "ui/program_options.h"

namespace velmora::ui {

// The program: the main window on the receiver the options choose, else on the one chosen last
// in the window (Misc > Receiver..., kept in the program's settings), else on the board and the
// sound card. A receiver chosen in the window ends the window, which opens again on it. With a
// script, it runs the script's lines in the window and exits. Headless (asked for, or no
// display), it runs on Qt's offscreen platform and, without a script of its own, runs the
// built-in demo script: it tunes and runs a few passes, saves a picture of the window to
// `picture` (default: velmora-window.png in the current folder) and says where. Returns the
// exit status.
int runProgram(const ProgramOptions& options, int argc, char** argv, QString picture = {});

// The command line of the program: parses it and runs.
int programMain(int argc, char** argv);

}  // namespace velmora::ui

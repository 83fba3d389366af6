// Writes a picture of the main window on the simulated receiver after a few passes, so that the
// front panel can be looked at without a display: velmora_screenshot [FILE.png] [--scene FILE].
#include <iostream>
#include <string>

#include "ui/program.h"

int main(int argc, char** argv) {
    velmora::ui::ProgramOptions options;
    options.demo = true;
    options.headless = true;
    QString picture = QStringLiteral("velmora-screenshot.png");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scene" && i + 1 < argc) {
            options.sceneFile = argv[++i];
        } else if (!arg.empty() && arg[0] != '-') {
            picture = QString::fromLocal8Bit(argv[i]);
        } else {
            std::cerr << "usage: velmora_screenshot [FILE.png] [--scene FILE]\n";
            return 2;
        }
    }
    return velmora::ui::runProgram(options, argc, argv, picture);
}

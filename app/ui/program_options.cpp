#include "ui/program_options.h"

namespace velmora::ui {

ProgramOptions parseOptions(const std::vector<std::string>& args) {
    ProgramOptions options;
    bool sceneGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--scene" || arg.rfind("--scene=", 0) == 0) {
            if (arg == "--scene") {
                if (i + 1 == args.size())
                    throw OptionError("--scene needs a file name");
                options.sceneFile = args[++i];
            } else {
                options.sceneFile = arg.substr(8);
            }
            if (options.sceneFile.empty())
                throw OptionError("--scene needs a file name");
            sceneGiven = true;
        } else {
            throw OptionError("unknown option " + arg);
        }
    }
    if (sceneGiven && !options.demo)
        throw OptionError("--scene describes the simulated receiver: use it with --demo");
    return options;
}

std::string usageText() {
    return "usage: velmora [--demo [--scene FILE]] [--headless]\n"
           "  --demo          run on the simulated receiver instead of the board and sound card\n"
           "  --scene FILE    the signals of the simulated receiver (default: a built-in scene)\n"
           "  --headless      no window on screen: run a few passes, save a picture of the\n"
           "                  window to a PNG file and say where (also when there is no display)\n";
}

}  // namespace velmora::ui

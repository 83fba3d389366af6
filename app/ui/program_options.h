#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "receivers/receiver_options.h"

namespace velmora::ui {

// The window's command line: the receiver, and how the window runs on it.
struct ProgramOptions : receivers::ReceiverOptions {
    bool headless = false;  // no window on screen: run the demo passes and save a picture
    // The simulated receiver or the replay as fast as passes are made, also when served to
    // clients or shown; otherwise only a headless program without clients runs so.
    bool unpaced = false;
    std::string scriptFile;  // lines to run in the window, then exit; empty: none
    std::string remote;      // "[ADDRESS:]PORT" of the rigctl server to start; empty: none
    std::string record;      // where the I/Q is recorded from the start; empty: nowhere
};

// The options every command of the program takes, the window included, anywhere on its line.
struct CommonOptions {
    bool help = false;     // -h, --help: the command's usage
    bool version = false;  // -V, --version
    bool verbose = false;  // --verbose: the toolkit's and the sound library's own messages too
};

// A command of the program beside the window: `velmora NAME ARGS...`. The program lists them in
// one table, so that a new command is one row there and appears in `velmora --help`.
struct ProgramCommand {
    std::string_view name;
    std::string_view summary;  // one line of `velmora --help`
    std::string (*usage)();    // what `velmora NAME --help` prints before the common options
    int (*run)(const std::vector<std::string>& args);  // the exit status
};

class OptionError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Takes the common options out of the words after the program name (and the command's name).
CommonOptions takeCommonOptions(std::vector<std::string>& args);

// The window's command line without the program name and the common options. Raises
// OptionError saying what is wrong.
ProgramOptions parseOptions(const std::vector<std::string>& args);

// `velmora --help`: the window's options, the commands and the common options.
std::string usageText(std::span<const ProgramCommand> commands);
// `velmora NAME --help`.
std::string commandUsageText(const ProgramCommand& command);
// `velmora --version`.
std::string versionText();

}  // namespace velmora::ui

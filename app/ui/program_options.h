#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::ui {

struct ProgramOptions {
    bool demo = false;       // the simulated receiver instead of the board and the sound card
    std::string sceneFile;   // the simulated RF world (with demo); empty: the built-in one
    bool headless = false;   // no window on screen: run the demo passes and save a picture
    std::string scriptFile;  // lines to run in the window, then exit; empty: none
    std::string remote;      // "[ADDRESS:]PORT" of the rigctl server to start; empty: none
    std::string soapy;       // SoapySDR device arguments: an SDR as the receiver; empty: none
    // The SDR's settling time after a retune; none: the receiver's default.
    std::optional<std::chrono::microseconds> settle;
    std::string audioDevice;  // the ALSA capture PCM; empty: the one remembered
    bool help = false;
};

class OptionError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// The program's command line without the program name. Raises OptionError saying what is
// wrong.
ProgramOptions parseOptions(const std::vector<std::string>& args);

std::string usageText();

}  // namespace velmora::ui

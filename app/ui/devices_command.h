#pragma once

#include <string>
#include <vector>

namespace velmora::ui {

// `velmora devices`: every receiver the program can use, with the option that picks it: the
// simulated receiver, SoapySDR devices, USB boards (one that is there but may not be opened with
// the reason), and the sound card's capture devices. The guides it names are in `guides`.
// Returns the exit status.
int devicesCommand(const std::vector<std::string>& args, const std::string& guides);

// A word the shell passes on as it is: quoted where it holds anything but plain characters.
std::string shellWord(const std::string& word);

}  // namespace velmora::ui

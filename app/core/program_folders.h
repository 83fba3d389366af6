#pragma once

#include <string>

namespace velmora {

// Where the program finds its controls and may keep SAinit, from the folder the program runs
// from. In a build tree (or any folder holding the controls beside the program) both are that
// folder. Installed (`cmake --install`, the package), the program is PREFIX/bin/velmora and
// its controls are in PREFIX/lib/velmora, wherever the prefix was moved; SAinit then lives only
// in the user's configuration folder, since nothing writes into an installed prefix.
struct ProgramFolders {
    std::string controls;
    std::string settings;  // empty: only the user's configuration folder
};

ProgramFolders programFolders(const std::string& programFolder);

// The controls' folder relative to the program's folder, installed.
inline constexpr const char* kInstalledControls = "../lib/velmora";

}  // namespace velmora

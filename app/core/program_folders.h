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
    // The guides, ending in '/': "docs/" of the source tree, which a build tree's program
    // names as it is; PREFIX/share/doc/velmora/docs/ installed.
    std::string guides = "docs/";
};

ProgramFolders programFolders(const std::string& programFolder);

// `text` with its references to the guides ("(docs/recording.md)") naming `guides` instead,
// for a program that runs where docs/ is not.
std::string withGuidesFolder(std::string text, const std::string& guides);

// The controls' folder relative to the program's folder, installed.
inline constexpr const char* kInstalledControls = "../lib/velmora";
// The guides' folder relative to the program's folder, installed.
inline constexpr const char* kInstalledGuides = "../share/doc/velmora/docs";

}  // namespace velmora

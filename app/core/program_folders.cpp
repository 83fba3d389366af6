/*
 * Decides from the files on disk whether the program runs installed or beside its controls, and
 * rewrites guide references in messages to match.
 */
#include "core/program_folders.h"

#include <filesystem>
#include <string_view>

#include "core/loaded_controls.h"

namespace velmora {

ProgramFolders programFolders(const std::string& programFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path installed = fs::path(programFolder) / kInstalledControls;
    // A library beside the program wins over an installed one. With the error code passed, a
    // failed lookup counts as absent instead of throwing.
    if (!fs::exists(fs::path(programFolder) / LoadedControls::kUsbLibrary, ec) &&
        fs::exists(installed / LoadedControls::kUsbLibrary, ec)) {
        // Joining an empty part leaves the trailing separator that withGuidesFolder() needs.
        const fs::path guides = fs::path(programFolder) / kInstalledGuides / "";
        return {installed.lexically_normal().string(), {}, guides.lexically_normal().string()};
    }
    return {programFolder, programFolder};
}

std::string withGuidesFolder(std::string text, const std::string& guides) {
    constexpr std::string_view kGuides = "docs/";
    for (size_t at = text.find(kGuides); at != std::string::npos; at = text.find(kGuides, at)) {
        // Only a reference: "docs/" that begins a word.
        if (at > 0 && text[at - 1] != '(' && text[at - 1] != ' ') {
            at += kGuides.size();
            continue;
        }
        text.replace(at, kGuides.size(), guides);
        // Skipping the inserted text matters: a folder ending in "docs/" would otherwise be
        // matched again without end.
        at += guides.size();
    }
    return text;
}

}  // namespace velmora

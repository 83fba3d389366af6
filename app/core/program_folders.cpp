#include "core/program_folders.h"

#include <filesystem>

#include "core/loaded_controls.h"

namespace velmora {

ProgramFolders programFolders(const std::string& programFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path installed = fs::path(programFolder) / kInstalledControls;
    if (!fs::exists(fs::path(programFolder) / LoadedControls::kUsbLibrary, ec) &&
        fs::exists(installed / LoadedControls::kUsbLibrary, ec)) {
        return {installed.lexically_normal().string(), {}};
    }
    return {programFolder, programFolder};
}

}  // namespace velmora

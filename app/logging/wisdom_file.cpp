/*
 * Finds, loads and saves the file of FFTW wisdom, treating every failure it catches as "no wisdom"
 * so that a sweep can go on without it.
 */
#include "logging/wisdom_file.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "wideband/fftw_planner.h"

namespace velmora::logging {

namespace fs = std::filesystem;

std::optional<fs::path> wisdomFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME: with /home/u the file
    // is /home/u/.config/velmora/fftw-wisdom.
    if (xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "velmora" / "fftw-wisdom";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".config" / "velmora" / "fftw-wisdom";
    return std::nullopt;
}

bool loadKeptWisdom() {
    const std::optional<fs::path> file = wisdomFile();
    try {
        return file && wideband::loadWisdom(*file);
    } catch (const std::runtime_error&) {
        return false;
    }
}

bool keepWisdom() {
    const std::optional<fs::path> file = wisdomFile();
    if (!file)
        return false;
    std::error_code error;
    fs::create_directories(file->parent_path(), error);
    fs::path temporary = *file;
    // The process id keeps two runs from writing the same temporary file, and staying in the same
    // folder lets the rename replace the old file in one step.
    temporary += "." + std::to_string(::getpid());
    try {
        wideband::saveWisdom(temporary);
    } catch (const std::runtime_error&) {
        return false;
    }
    fs::rename(temporary, *file, error);
    if (!error)
        return true;
    fs::remove(temporary, error);
    return false;
}

}  // namespace velmora::logging

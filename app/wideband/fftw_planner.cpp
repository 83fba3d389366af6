/*
 * Serialises access to FFTW's planner through one process-wide mutex and moves wisdom between FFTW
 * and a file.
 */
#include "wideband/fftw_planner.h"

#include <fftw3.h>

#include <stdexcept>

namespace velmora::wideband {

std::unique_lock<std::mutex> lockPlanner() {
    static std::mutex planner;
    // The caller holds the lock until the returned object is destroyed. The mutex is not
    // recursive, so a holder must not call loadWisdom or saveWisdom.
    return std::unique_lock<std::mutex>(planner);
}

bool loadWisdom(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file))
        return false;
    const auto lock = lockPlanner();
    if (fftwf_import_wisdom_from_filename(file.c_str()) == 0)
        throw std::runtime_error("loadWisdom: " + file.string() + " is not FFTW wisdom");
    return true;
}

void saveWisdom(const std::filesystem::path& file) {
    const auto lock = lockPlanner();
    if (fftwf_export_wisdom_to_filename(file.c_str()) == 0)
        throw std::runtime_error("saveWisdom: cannot write " + file.string());
}

}  // namespace velmora::wideband

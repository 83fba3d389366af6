#pragma once

#include <filesystem>
#include <mutex>

namespace velmora::wideband {

// FFTW's planner and its wisdom are one state for the whole process and not safe to use from
// two threads at once: every plan made or destroyed, and every wisdom load or save, holds this
// lock.
std::unique_lock<std::mutex> lockPlanner();

// Wisdom is what FFTW_MEASURE learnt about the fastest transform of each size on this machine.
// Loading it before the first plans makes them in about a millisecond instead of up to a
// second each.
// loadWisdom: false when there is no such file; std::runtime_error when the file is there but
// is not FFTW single-precision wisdom.
bool loadWisdom(const std::filesystem::path& file);
// Writes the wisdom the process holds, what it loaded and what its plans learnt since, to the
// file (std::runtime_error when it cannot be written).
void saveWisdom(const std::filesystem::path& file);

}  // namespace velmora::wideband

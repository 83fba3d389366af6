#pragma once

#include <filesystem>
#include <optional>

namespace velmora::logging {

// Where `velmora sweep` keeps FFTW's wisdom between runs: velmora/fftw-wisdom in the user's
// configuration folder ($XDG_CONFIG_HOME when it is an absolute path, else ~/.config); none
// without a home.
//
// Besides planning at once, it makes the sweeps of one machine alike: FFTW_MEASURE chooses a
// transform by timing the candidates, and two choices may differ in a level's last bit, which
// a row's two decimals now and then show. A replay planned from the wisdom its recording was
// planned with logs the recording's rows exactly.
std::optional<std::filesystem::path> wisdomFile();

// Loads the kept wisdom, if there is any that reads as such; false otherwise.
bool loadKeptWisdom();
// Keeps the process's wisdom for the next run (written beside the file and renamed into place,
// so that two runs at once leave one whole file); false when it cannot be written.
bool keepWisdom();

}  // namespace velmora::logging

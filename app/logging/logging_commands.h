#pragma once

#include <string>
#include <vector>

namespace velmora::logging {

// `velmora sweep ...`: logs a range unattended (no window) and returns the exit status: 0 done
// or stopped by Ctrl-C / SIGTERM, 1 a fault while logging, 2 a command line or an output file
// that cannot be used. `programFolder` is the program's own folder (see ProgramFolders).
int sweepCommand(const std::vector<std::string>& args, const std::string& programFolder);

// `velmora heatmap LOG.csv OUT.png`: a picture of an existing log (ours or rtl_power's).
int heatmapCommand(const std::vector<std::string>& args);

}  // namespace velmora::logging

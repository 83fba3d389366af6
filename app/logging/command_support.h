#pragma once

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "logging/log_file.h"
#include "logging/peak_log.h"
#include "logging/power_csv.h"

namespace velmora::logging {

// The exit statuses of `velmora sweep` and `velmora heatmap`.
inline constexpr int kExitFault = 1;  // a fault while logging: the receiver, a file
inline constexpr int kExitUsage = 2;  // a command line or an output file that cannot be used

// Ctrl-C and SIGTERM end the log after the row being written, for as long as it lives.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a signal came since the StopSignals was made.
    static bool interrupted();

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

// Whether a file can be created at `path`, without creating it; `reason` says why not.
bool canCreate(const std::string& path, std::string& reason);

// Closes the peak log, when there is one: `status`, or kExitFault (said on standard error) when
// its file could not be written.
int closePeaks(std::optional<PeakLogFile>& peaks, int status);

// A picture that draws several passes to a line says so on the error stream.
void tellPassesPerLine(const char* command, const std::vector<PowerRow>& rows);

// The end of a log of `status` so far: its file closed (unless it went to standard output) and
// its picture written to `png` (unless empty); a log stopped before its first row still gets
// its picture, which says it is empty, but a fault before the first row leaves none. The
// status, kExitFault when the file or the picture could not be written.
int finishLog(LogFile& file, const std::ostream& toFile, const std::string& out,
              const std::string& png, const std::vector<PowerRow>& rows, int status);

}  // namespace velmora::logging

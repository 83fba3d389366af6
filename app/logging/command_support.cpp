/*
 * Supports the logging commands around the log itself: signals become a flag the log can poll, an
 * output path is checked beforehand, and the files are closed and the picture drawn afterwards.
 * The closing functions take the status so far and return it, replaced by kExitFault when their
 * own output fails.
 */
#include "logging/command_support.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "logging/heatmap.h"
#include "numtext/numtext.h"
#include "raster/png_file.h"

namespace velmora::logging {

namespace {

// A type that a signal handler may write; volatile makes each poll read it afresh.
volatile std::sig_atomic_t interruptedBySignal = 0;

void onSignal(int) {
    interruptedBySignal = 1;
}

}  // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers are installed, so a signal arriving right after is not lost.
    interruptedBySignal = 0;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted resume after the signal instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

bool StopSignals::interrupted() {
    return interruptedBySignal != 0;
}

bool canCreate(const std::string& path, std::string& reason) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "log.csv" has no parent path and goes into the current folder.
    if (folder.empty())
        folder = ".";
    if (std::filesystem::is_directory(path)) {
        reason = "it is a folder";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

void tellPassesPerLine(const char* command, const std::vector<PowerRow>& rows) {
    const size_t passes = countPasses(rows);
    // For example, 5000 passes with at most 2000 lines are drawn 3 to a line.
    const size_t perLine = passesPerHeatmapLine(passes);
    if (perLine > 1) {
        std::cerr << command << ": the picture draws the log's "
                  << numtext::grouped(static_cast<double>(passes)) << " passes " << perLine
                  << " to a line, each cell the highest level of its passes\n";
    }
}

int closePeaks(std::optional<PeakLogFile>& peaks, int status) {
    if (peaks && !peaks->close()) {
        std::cerr << "velmora sweep: cannot write " << peaks->path() << '\n';
        return kExitFault;
    }
    return status;
}

int finishLog(LogFile& file, const std::ostream& toFile, const std::string& out,
              const std::string& png, const std::vector<PowerRow>& rows, int status) {
    // close() comes first, as its flush can still fail; the stream's state tells of earlier failed
    // writes.
    if (out != "-" && (!file.close() || !toFile)) {
        std::cerr << "velmora sweep: cannot write " << out << '\n';
        status = kExitFault;
    }
    // Rows logged before a fault are still worth a picture.
    const bool logged = status == 0 || !rows.empty();
    if (logged && !png.empty()) {
        if (!raster::writePng(renderHeatmap(rows), png)) {
            std::cerr << "velmora sweep: cannot write " << png << '\n';
            status = kExitFault;
        } else {
            tellPassesPerLine("velmora sweep", rows);
        }
    }
    return status;
}

}  // namespace velmora::logging

#pragma once

#include <ostream>
#include <string>
#include <utility>

#include "logging/log_file.h"
#include "logging/power_csv.h"

namespace velmora::logging {

// The file of a log's peaks beside the log: its name with ".peaks" before the extension
// ("band.csv" gives "band.peaks.csv"), or ".peaks.csv" added to a name without one.
std::string peakLogPath(const std::string& logPath);

// The peak table of each row of a log, as CSV with a header line:
//   date,time,low_hz,high_hz,rank,hz,db
// the row's date, time and edges, then for each of its strongest `count` peaks (above the
// display's foot of -100 dB, strongest first, rank 1 up) its frequency in Hz, interpolated, and
// its level in dB on the log's scale. A row without a peak writes no line.
class PeakLog {
  public:
    PeakLog(std::ostream& out, int count) : out_(out), count_(count) {}

    // Writes the peaks of `row`; false when the file could not be written.
    bool write(const PowerRow& row);

  private:
    std::ostream& out_;
    int count_;
    bool headerWritten_ = false;
};

// A peak log in its own file, made only when its first line is written.
class PeakLogFile {
  public:
    PeakLogFile(std::string path, int count)
        : path_(std::move(path)), file_(path_), stream_(&file_), log_(stream_, count) {}
    PeakLogFile(const PeakLogFile&) = delete;
    PeakLogFile& operator=(const PeakLogFile&) = delete;

    PeakLog& log() { return log_; }
    const std::string& path() const { return path_; }
    // Flushes and closes the file; false when what was written did not all reach it.
    bool close() { return file_.close() && stream_; }

  private:
    std::string path_;
    LogFile file_;
    std::ostream stream_;
    PeakLog log_;
};

}  // namespace velmora::logging

/*
 * Writes the strongest peaks of each log row as CSV and names the file they go to. Each row is
 * wrapped as a trace so that the peak table made for traces can search it.
 */
#include "logging/peak_log.h"

#include <memory>
#include <vector>

#include "core/trace.h"
#include "measure/peak_table.h"
#include "numtext/numtext.h"

namespace velmora::logging {

std::string peakLogPath(const std::string& logPath) {
    const size_t slash = logPath.find_last_of('/');
    // A dot counts only inside the last part of the path and not as its first character:
    // logs.d/band and logs/.band both get the suffix added at the end.
    const size_t dot = logPath.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
    if (!hasExtension)
        return logPath + ".peaks.csv";
    return logPath.substr(0, dot) + ".peaks" + logPath.substr(dot);
}

namespace {

// The row's levels as the bins of a trace: level i covers lowHz + i x step up to the next.
Trace rowTrace(const PowerRow& row) {
    auto bins = std::make_shared<TraceBins>();
    bins->dBfs.assign(row.levels.begin(), row.levels.end());
    bins->startHz = row.lowHz;
    bins->binHz = row.stepHz;
    Trace trace;
    trace.startHz = row.lowHz;
    trace.hertzPerPoint = row.stepHz;
    trace.bins = std::move(bins);
    return trace;
}

}  // namespace

bool PeakLog::write(const PowerRow& row) {
    if (!headerWritten_) {
        out_ << "date,time,low_hz,high_hz,rank,hz,db\n";
        headerWritten_ = true;
    }
    // A row without levels or without a positive step has no bins to search, yet the header above
    // is still written.
    if (!row.levels.empty() && row.stepHz > 0) {
        const std::vector<measure::Peak> peaks =
            measure::peakTable(rowTrace(row), {count_, -100, 0});
        int rank = 0;
        for (const measure::Peak& peak : peaks) {
            out_ << row.date << ',' << row.time << ',' << numtext::fixed(row.lowHz, 0) << ','
                 << numtext::fixed(row.highHz, 0) << ',' << ++rank << ','
                 << numtext::fixed(peak.hz, 1) << ',' << numtext::fixed(peak.dbfs, 2) << '\n';
        }
    }
    // Flushing after each row lets a write error show in this call's result.
    out_.flush();
    return static_cast<bool>(out_);
}

}  // namespace velmora::logging

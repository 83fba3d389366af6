#pragma once

#include <optional>
#include <string>

namespace velmora::logging {

// Where a log with a count of passes stands, in seconds from the start of the log.
struct PassProgress {
    long count = 0;           // passes asked for
    long passesDone = 0;      // passes finished
    bool waiting = false;     // between two passes, the last one finished
    double passFraction = 0;  // done of the pass under way
    double passStarted = 0;   // when the pass under way (or the last one) started
    double now = 0;
    double intervalSeconds = 0;  // the least time from one pass's start to the next
    // How long one pass takes: measured on the pass under way or the last one; none before
    // the first pass has made progress.
    std::optional<double> passSeconds;
};

// The time left until the last pass ends, counting the waits for the intervals; none while
// there is nothing to estimate it from.
std::optional<double> secondsLeft(const PassProgress& progress);

// The end of a log's progress line: the time left until its last pass (", 5 min 03 s left"; nothing
// while there is nothing to tell it from) for a log of `counted` passes, the time left of
// `durationSeconds` for a log of a time, ", Ctrl-C ends" for a log without an end. `progress`
// holds the pass under way without its passSeconds; `lastPassSeconds` how long the last pass
// took.
std::string leftText(PassProgress progress, double lastPassSeconds, bool counted,
                     std::optional<double> durationSeconds);

// "3 passes done of 20", or without a count "3 passes done".
std::string passesText(long passesDone, std::optional<long> count);

// A time as a person reads it: "42 s", "5 min 03 s", "23 h 59 min".
std::string timeText(double seconds);

}  // namespace velmora::logging

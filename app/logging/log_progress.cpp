/*
 * Estimates how long a log still runs and words it for the progress line. leftText picks how long
 * a pass takes, secondsLeft turns that into the time until the last pass ends, and timeText words
 * the result; a log limited by time needs only its limit less the present moment.
 */
#include "logging/log_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora::logging {

std::optional<double> secondsLeft(const PassProgress& p) {
    if (p.passesDone >= p.count)
        return 0.0;
    if (!p.passSeconds)
        return std::nullopt;
    const double pass = *p.passSeconds;
    // The pass under way ends, or, while waiting, the last one has ended.
    const double thisEnds = p.waiting ? p.now : p.now + (1 - p.passFraction) * pass;
    // With 3 passes of 10 s every 15 s, halfway through the first at 5 s, this one ends at 10 and
    // 2 follow: the next starts at 15, the last starts at 30 and ends at 40, so 35 s are left.
    const long after = p.count - p.passesDone - (p.waiting ? 0 : 1);
    if (after == 0)
        return thisEnds - p.now;
    // The next pass starts at the interval from this one's start, or when this one ends.
    const double nextStarts = std::max(p.passStarted + p.intervalSeconds, thisEnds);
    const double lastEnds =
        nextStarts + static_cast<double>(after - 1) * std::max(p.intervalSeconds, pass) + pass;
    return lastEnds - p.now;
}

std::string passesText(long passesDone, std::optional<long> count) {
    std::string text =
        std::to_string(passesDone) + (passesDone == 1 ? " pass" : " passes") + " done";
    if (count)
        text += " of " + std::to_string(*count);
    return text;
}

std::string timeText(double seconds) {
    // Rounding before choosing the units turns 59.6 into 1 min 00 s, not 60 s; an overdue end
    // shows as 0 s.
    const long whole = std::lround(std::max(0.0, seconds));
    char text[48];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld h %02ld min", whole / 3600, whole / 60 % 60);
    else if (whole >= 60)
        std::snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld s", whole);
    return text;
}

std::string leftText(PassProgress progress, double lastPassSeconds, bool counted,
                     std::optional<double> durationSeconds) {
    if (counted) {
        if (progress.waiting || progress.passesDone > 0)
            progress.passSeconds = lastPassSeconds;
        // Once the pass under way has progress, its own pace replaces the last pass's: 4 s at a
        // quarter done make 16 s.
        if (!progress.waiting && progress.passFraction > 0)
            progress.passSeconds = (progress.now - progress.passStarted) / progress.passFraction;
        const std::optional<double> left = secondsLeft(progress);
        return left ? ", " + timeText(*left) + " left" : std::string();
    }
    if (durationSeconds)
        return ", " + timeText(*durationSeconds - progress.now) + " left";
    return ", Ctrl-C ends";
}

}  // namespace velmora::logging

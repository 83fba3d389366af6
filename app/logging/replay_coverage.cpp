/*
 * Checks whether a recording holds the oscillator frequencies that a planned sweep tunes to and,
 * if not, words a message that offers a sweep it can play. plannedLos expands the plan into
 * frequencies, and firstMissing looks them up in a sorted copy of the recorded ones. playableSweep
 * then runs the same check on trial plans from the lowest recorded frequency. The searches depend
 * on that sorting, so replayShortfall sorts before it calls them.
 */
#include "logging/replay_coverage.h"

#include <algorithm>
#include <cstdio>

#include "core/capture_plan.h"
#include "numtext/numtext.h"
#include "recording/replay_receiver.h"

namespace velmora::logging {

namespace {

// A plan needs no more sweeps than this to be named as what a recording plays.
constexpr int kMostSweepsNamed = 4096;

bool holds(const std::vector<double>& sortedHz, double hz) {
    constexpr double kSame = recording::ReplayReceiver::kSameFrequencyHz;
    // Finds the lowest recorded frequency not below hz - kSame. If that one lies above hz + kSame,
    // so do all after it, and one comparison settles the matter. Both limits count as a match.
    const auto it = std::lower_bound(sortedHz.begin(), sortedHz.end(), hz - kSame);
    return it != sortedHz.end() && *it <= hz + kSame;
}

std::optional<double> firstMissing(const LogPlan& plan, const std::vector<double>& sortedHz) {
    for (double lo : plannedLos(plan)) {
        if (!holds(sortedHz, lo))
            return lo;
    }
    return std::nullopt;
}

// "10.024M", as --range takes it.
std::string rangeEnd(double hz) {
    char text[32];
    // Nine significant digits keep single hertz below 1000 MHz: 123456789 Hz becomes
    // "123.456789M".
    std::snprintf(text, sizeof text, "%.9gM", hz / 1e6);
    return text;
}

std::string spanOption(const SpanInfo& span, const PanelModel& panel) {
    std::string name;
    // "12.2 MHz" becomes "12.2MHz", one word on a command line, which wideSpanNamed reads back.
    for (char c : spanCaption(span, panel)) {
        if (c != ' ')
            name += c;
    }
    return name;
}

// The longest range from the recording's lowest LO that a sweep plays, with the plan's span
// when it can, else with another.
std::optional<std::string> playableSweep(const LogPlan& plan, const std::vector<double>& sortedHz,
                                         const PanelModel& panel) {
    // The plan's own span goes first, so another is offered only when this one cannot play a
    // single sweep.
    std::vector<const SpanInfo*> spans{plan.span};
    for (const SpanInfo& span : wideSpans()) {
        if (&span != plan.span)
            spans.push_back(&span);
    }
    // Needs at least one recorded frequency; replayShortfall returns before the call when there is
    // none.
    const double low = sortedHz.front();
    for (const SpanInfo* span : spans) {
        const double coverage = span->plannedPoints() * span->sweepPointHz();
        int sweeps = 0;
        // Each round tries a plan one sweep longer and stops at the first that lacks a frequency.
        // If one and two sweeps play but three do not, sweeps ends at 2 and the range named is two
        // coverages long.
        while (sweeps < kMostSweepsNamed &&
               !firstMissing(planLog(*span, low, low + (sweeps + 1) * coverage, plan.quadrature),
                             sortedHz))
            ++sweeps;
        if (sweeps > 0) {
            return "--range " + rangeEnd(low) + ":" + rangeEnd(low + sweeps * coverage) +
                   " --span " + spanOption(*span, panel);
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<double> plannedLos(const LogPlan& plan) {
    std::vector<double> los;
    for (double start : plan.starts) {
        if (plan.quadrature) {
            const CapturePlan& captures = quadraturePlan(*plan.span);
            for (int n = 0; n < captures.captures(); ++n)
                los.push_back(start + captures.loOffsetHz(n));
        } else {
            // The span's first capture at the start, then one a step higher for each step of
            // the trace.
            const int steps = kTracePoints / plan.span->pointsPerStep;
            // The start itself counts, so 7 steps give 8 frequencies.
            for (int step = 0; step <= steps; ++step)
                los.push_back(start + step * kSweepStepHz);
        }
    }
    return los;
}

std::optional<std::string> replayShortfall(const LogPlan& plan, std::span<const double> recordedHz,
                                           const PanelModel& panel, const std::string& path) {
    std::vector<double> sortedHz(recordedHz.begin(), recordedHz.end());
    std::sort(sortedHz.begin(), sortedHz.end());
    // Removes exact repeats only; two frequencies that differ slightly both stay and both count in
    // the message.
    sortedHz.erase(std::unique(sortedHz.begin(), sortedHz.end()), sortedHz.end());
    const std::optional<double> missing = firstMissing(plan, sortedHz);
    if (!missing)
        return std::nullopt;
    std::string why = "the recording has nothing at " + numtext::grouped(*missing) +
                      " Hz, which the " + spanCaption(*plan.span, panel) + " span's sweep of " +
                      rangeEnd(plan.lowHz) + ":" + rangeEnd(plan.highHz) +
                      " tunes to; a replay plays only at the LOs it was recorded at";
    // Has to come before the lines below, which read the lowest recorded frequency.
    if (sortedHz.empty())
        return why + ", and it has none";
    if (const std::optional<std::string> playable = playableSweep(plan, sortedHz, panel))
        return why + ": it sweeps with " + *playable;
    // Reached when not even one sweep of a wide span plays from the lowest recorded frequency.
    why += ". No sweep plays it: it was recorded at " + std::to_string(sortedHz.size()) +
           (sortedHz.size() == 1 ? " LO, " : " LOs, from ") + numtext::grouped(sortedHz.front()) +
           " Hz";
    return why + ", which the window shows in its narrow spans (velmora --replay " + path + ")";
}

}  // namespace velmora::logging

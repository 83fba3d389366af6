/*
 * Splits a frequency range into sweeps of one wide span and turns a finished trace back into a log
 * row. The span lookups choose what planLog is given; planLog lays out the start frequencies, and
 * rowOf places the points of a trace made from one of them and drops those outside the range. A
 * plan points to its SpanInfo, which has to outlive it.
 */
#include "logging/log_plan.h"

#include <algorithm>
#include <cctype>

#include "core/capture_plan.h"

namespace velmora::logging {

namespace {

constexpr long kSamplesPerLevel = 1024;  // the transform behind each level

// Where a finished trace's point k lies, in sweep points above its sweep's start; -1 for a
// point the plan leaves out. A quadrature trace is even: the 3.07 MHz one begins one step below
// the start.
int plannedOffsetOf(const LogPlan& plan, int k) {
    if (!plan.quadrature)
        return plan.span->plannedOffset(k);
    const CapturePlan& quadrature = quadraturePlan(*plan.span);
    // Points below the start come out negative and all become -1: if the quotient is 64, k = 10
    // gives -54 and so -1, while k = 64 gives 0.
    return std::max(-1, k - quadrature.startBin / quadrature.binsPerPoint);
}

std::string spanKey(const std::string& text) {
    std::string key;
    for (char c : text) {
        if (c != ' ')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "768 KHz" has become "768khz" by now and ends as "768k"; a bare "hz" is left whole.
    if (key.size() > 2 && key.compare(key.size() - 2, 2, "hz") == 0)
        key.resize(key.size() - 2);
    return key;
}

}  // namespace

double LogPlan::highestLo() const {
    const int steps = 512 / span->pointsPerStep;
    // Reads the last start, so the plan must have one: lowHz has to lie below highHz.
    return starts.back() + (steps + 1) * kSweepStepHz;
}

LogPlan planLog(const SpanInfo& span, double lowHz, double highHz, bool quadrature) {
    LogPlan plan{&span, lowHz, highHz, {}, quadrature};
    const double coverage = span.plannedPoints() * span.sweepPointHz();
    // The last sweep may reach past highHz: 100 to 130 MHz with a coverage of 12 MHz starts at
    // 100, 112 and 124 MHz, and rowOf cuts off what lies above 130.
    for (double start = lowHz; start < highHz; start += coverage)
        plan.starts.push_back(start);
    return plan;
}

const SpanInfo& narrowestSpanHolding(double lowHz, double highHz) {
    const std::span<const SpanInfo> wide = wideSpans();
    // Going backwards meets the narrowest span first, which relies on wideSpans() listing the
    // widest first.
    for (auto span = wide.rbegin(); span != wide.rend(); ++span) {
        if (span->plannedPoints() * span->sweepPointHz() >= highHz - lowHz)
            return *span;
    }
    return wide.front();
}

PowerRow rowOf(const LogPlan& plan, double startHz, const StateRecord::IntegerArray<511>& disp,
               std::string date, std::string time) {
    const SpanInfo& span = *plan.span;
    const double step = span.sweepPointHz();
    PowerRow row{std::move(date), std::move(time), 0, 0, step, kSamplesPerLevel, {}};
    for (int k = 0; k < kTracePoints; ++k) {
        const int offset = plannedOffsetOf(plan, k);
        const double hz = startHz + offset * step;
        if (offset < 0 || hz < plan.lowHz || hz + step > plan.highHz)
            continue;
        // The first point kept fixes lowHz and the last one highHz; when none is kept, both stay 0
        // and the row has no levels.
        if (row.levels.empty())
            row.lowHz = hz;
        row.highHz = hz + step;
        // A trace value of 0 becomes -100 dB and 32767 becomes 0 dB.
        row.levels.push_back(disp[k] / 327.67 - 100);
    }
    return row;
}

const SpanInfo* wideSpanNamed(const std::string& name, const PanelModel& panel) {
    const std::string key = spanKey(name);
    for (const SpanInfo& span : wideSpans()) {
        if (key == spanKey(panel.captionOf(span.option)))
            return &span;
    }
    return nullptr;
}

std::string spanCaption(const SpanInfo& span, const PanelModel& panel) {
    std::string caption = panel.captionOf(span.option);
    caption.erase(0, std::min(caption.find_first_not_of(' '), caption.size()));
    for (size_t blank; (blank = caption.find(" .")) != std::string::npos;)
        caption.erase(blank, 1);
    return caption;
}

}  // namespace velmora::logging

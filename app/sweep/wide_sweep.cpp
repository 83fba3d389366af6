#include <algorithm>
#include <cstdio>

#include "acquisition/acquisition.h"
#include "core/capture_plan.h"
#include "core/control_names.h"
#include "core/lo_text.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"
#include "sweep/sweep.h"

namespace velmora {

double Sweep::loValue() const {
    return oscillator_.lo().value_or(0);
}

std::optional<double> Sweep::sweepLo() {
    const std::optional<double> lo = oscillator_.lo();
    if (!lo) {
        // Stepping from a text that is no frequency would sweep from nowhere: the run stops and
        // everything else stays as it is.
        const std::string text = oscillator_.loText();
        acquisition_.stop();
        ctx_.host.messageBox(loTextError(text) + " The sweep was stopped.", kWindowTitle,
                             MessageIcon::Exclamation);
    }
    return lo;
}

bool Sweep::stepLo() {
    const std::optional<double> lo = sweepLo();
    if (!lo)
        return false;
    oscillator_.tuneTo(*lo + kSweepStepHz);
    return true;
}

void Sweep::firstCycle(const SpanInfo& span) {
    if (!stepLo())
        return;
    AcquisitionState& as = acquisition_.state();
    acquisition_.segmentLevels(as.Spec, as.SpecAvg, acquisition_.passSettings().sweepAveraging());
    as.Disp.fill(0);
    panel_.setCaptionOf(names::startLabel, numtext::grouped(loValue() - kSweepStepHz));
    if (span.repeatsFirstStep)
        oscillator_.enterLo(numtext::plainDouble(loValue() - kSweepStepHz));
    panel_.setCaptionOf(names::endLabel, "- - -");
    panel_.setCaptionOf(names::cursorLabel, "- - -");
    st.CalState = static_cast<StateRecord::Integer>(span.lastState);
    sweepStart_ = std::chrono::steady_clock::now();
    showProgress();
}

void Sweep::stepCycle(const SpanInfo& span) {
    if (finished()) {
        // A cycle after a finished sweep (a single Start) prepares the next sweep from the
        // start frequency rather than writing past the trace.
        panel_.runClick(span.option);
        return;
    }
    if (!stepLo())
        return;
    AcquisitionState& as = acquisition_.state();
    const PassSettings& settings = acquisition_.passSettings();
    acquisition_.segmentLevels(as.SegB, as.SegBavg, settings.sweepAveraging());
    if (settings.removeImage())
        acquisition_.ImageMerge(as.Spec, as.SegB);
    reducePoints(span);
    std::copy_n(as.SegB.begin(), 512, as.Spec.begin());

    // The chart gets the step before the fixed-range spans count its points.
    publishStep(span,
                std::min<int>(kTracePoints,
                              ss.SweepPt + (span.advancesWhileReducing ? 0 : span.pointsPerStep)));
    if (!span.advancesWhileReducing)
        ss.SweepPt = static_cast<StateRecord::Integer>(ss.SweepPt + span.pointsPerStep);
    showProgress();
    if (finished())
        endSweep(span, loValue(), oscillator_.loText());
}

// The trace so far, with the peak readout of the points before `SweepPt`.
void Sweep::publishStep(const SpanInfo& span, int filled) {
    const AcquisitionState& as = acquisition_.state();
    Trace step = sweepTrace(span, TraceKind::SweepStep, filled);
    const int peak = tracePeak();
    step.hasPeak = true;
    step.peakPoint = peak;
    step.peakOffsetHz = static_cast<float>(peak) * span.readoutHzPerPoint;
    step.peakLevel = as.Disp[peak];
    step.readoutStartHz = readStartLabel(panel_);
    ctx_.traces.publish(step);
}

// The plan's first capture was loaded with the span's selection, at an offset from the start
// in the LO box; each cycle then writes the next capture's LO into the box. Labels, trace and
// End label are those of the in-phase sweep.
void Sweep::quadratureCycle(const SpanInfo& span, bool first) {
    if (!first && finished()) {
        panel_.runClick(span.option);
        return;
    }
    AcquisitionState& as = acquisition_.state();
    if (first) {
        const std::optional<double> lo = sweepLo();
        if (!lo)
            return;
        as.Disp.fill(0);
        panel_.setCaptionOf(names::startLabel, numtext::grouped(*lo));
        panel_.setCaptionOf(names::endLabel, "- - -");
        panel_.setCaptionOf(names::cursorLabel, "- - -");
        // No offset of the first state reaches the LOs the cycles load themselves.
        st.CalState = static_cast<StateRecord::Integer>(span.lastState);
        ss.QuadCapture = 0;
        sweepStart_ = std::chrono::steady_clock::now();
    }
    const PassSettings& settings = acquisition_.passSettings();
    const CapturePlan& plan = capturePlan(span, settings.plan);
    const double start = readStartLabel(panel_);
    const int capture = ss.QuadCapture;
    // The buffer was captured with the LO loaded before this cycle.
    const bool mirrored = oscillator_.state().LoInverted != 0;
    if (capture + 1 < plan.captures())
        oscillator_.tuneTo(start + plan.loOffsetHz(capture + 1));
    acquisition_.quadratureLevels(as.QuadAvg[0], settings.sweepAveraging(), mirrored);
    acquisition_.stitchQuadrature(plan, capture);
    ss.QuadCapture = capture + 1;
    ss.SweepPt = static_cast<StateRecord::Integer>(plan.pointsFilled[static_cast<size_t>(capture)]);
    publishStep(span, ss.SweepPt);
    showProgress();
    if (finished()) {
        const int steps = kTracePoints / span.pointsPerStep;
        const double lastLo = start + (steps + (span.repeatsFirstStep ? 0 : 1)) * kSweepStepHz;
        endSweep(span, lastLo, numtext::grouped(lastLo));
    }
}

// Each of the step's points takes the largest level of its group of bins.
void Sweep::reducePoints(const SpanInfo& span) {
    AcquisitionState& as = acquisition_.state();
    const int binsPerPoint = 512 / span.pointsPerStep;
    for (int g = 0; g < span.pointsPerStep; ++g) {
        float peak = 0;
        const int first = std::max(g * binsPerPoint, span.firstBin);
        for (int i = first; i < (g + 1) * binsPerPoint; ++i) {
            if (static_cast<float>(as.Spec[i]) > peak)
                peak = as.Spec[i];
        }
        if (span.advancesWhileReducing) {
            as.Disp[ss.SweepPt] = numtext::toInteger(peak);
            ss.SweepPt = static_cast<StateRecord::Integer>(ss.SweepPt + 1);
        } else {
            as.Disp[ss.SweepPt + g] = numtext::toInteger(peak);
        }
    }
}

// The first of the highest points filled so far.
int Sweep::tracePeak() const {
    const AcquisitionState& as = acquisition_.state();
    int peak = 0;
    for (int i = 1; i < ss.SweepPt; ++i) {
        if (as.Disp[i] > as.Disp[peak])
            peak = i;
    }
    return peak;
}

Trace Sweep::sweepTrace(const SpanInfo& span, TraceKind kind, int filled) const {
    Trace trace;
    trace.kind = kind;
    std::copy_n(acquisition_.state().Disp.begin(), Trace::kPoints, trace.levels.begin());
    trace.startHz = readStartLabel(panel_);
    trace.hertzPerPoint = span.sweepPointHz();
    trace.filled = filled;
    trace.span = &span;
    return trace;
}

void Sweep::endSweep(const SpanInfo& span, double lastLo, const std::string& lastLoText) {
    panel_.setCaptionOf(names::endLabel, span.endIsLoText
                                             ? lastLoText
                                             : numtext::plainDouble(lastLo - span.endOffset));
    oscillator_.enterLo(panel_.captionOf(names::startLabel));
    Trace whole = sweepTrace(span, TraceKind::SweepEnd, kTracePoints);
    whole.waterfallLines = span.waterfallLines;
    ctx_.traces.publish(whole);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sweepStart_).count();
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", seconds);
    panel_.setCaptionOf(names::SweepProgress, "Sweep: 512 points in " + std::string(time) + " s");
    acquisition_.stop();
}

void Sweep::showProgress() {
    panel_.setCaptionOf(names::SweepProgress,
                        "Sweep: point " + std::to_string(ss.SweepPt) + " of 512");
}

}  // namespace velmora

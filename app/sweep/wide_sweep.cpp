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
    acquisition_.holdFirstStep(acquisition_.passSettings().sweepAveraging());
    acquisition_.clearTrace();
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
    const PassSettings& settings = acquisition_.passSettings();
    // The step held from the cycle before fills the points from SweepPt on; the 768, 384 and
    // 192 KHz spans count them at once, so the step's peak search includes them.
    acquisition_.completeStep(settings.sweepAveraging(), settings.removeImage(),
                              capturePlan(span, settings.plan).binsPerPoint, span.firstBin,
                              ss.SweepPt, span.pointsPerStep);
    if (span.advancesWhileReducing)
        ss.SweepPt = static_cast<StateRecord::Integer>(ss.SweepPt + span.pointsPerStep);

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
    Trace step = sweepTrace(span, TraceKind::SweepStep, filled);
    const int peak = firstPeak(acquisition_.tracePoints(), ss.SweepPt);
    step.hasPeak = true;
    step.peakPoint = peak;
    step.peakOffsetHz = static_cast<float>(peak) * span.readoutHzPerPoint;
    step.peakLevel = acquisition_.tracePoints()[static_cast<size_t>(peak)];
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
    if (first) {
        const std::optional<double> lo = sweepLo();
        if (!lo)
            return;
        acquisition_.clearTrace();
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
    acquisition_.stitchSweepCapture(plan, capture, settings.sweepAveraging(), mirrored);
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

Trace Sweep::sweepTrace(const SpanInfo& span, TraceKind kind, int filled) const {
    Trace trace;
    trace.kind = kind;
    std::copy_n(acquisition_.tracePoints().begin(), Trace::kPoints, trace.levels.begin());
    trace.startHz = readStartLabel(panel_);
    trace.hertzPerPoint = span.sweepPointHz();
    trace.filled = filled;
    trace.span = &span;
    const PassSettings& settings = acquisition_.passSettings();
    const CapturePlan& plan = capturePlan(span, settings.plan);
    // A step's image is merged away only in phase.
    trace.processing = acquisition_.processingOf(plan, settings.sweepAveraging(), false,
                                                 !settings.quadrature() && settings.removeImage());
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

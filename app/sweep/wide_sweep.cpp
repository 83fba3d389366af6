#include <algorithm>
#include <cstdio>

#include "acquisition/acquisition.h"
#include "core/control_names.h"
#include "core/lo_text.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"
#include "sweep/sweep.h"

namespace velmora {

namespace {

// Of the averaging choices only "med" and "high" act on a sweep.
FftAverage sweepAverage(const PanelModel& panel) {
    if (panel.isSelected(names::Option10))
        return FftAverage::Med;
    if (panel.isSelected(names::Option11))
        return FftAverage::High;
    return FftAverage::None;
}

}  // namespace

double Sweep::loValue() const {
    return readLo(panel_).value_or(0);
}

bool Sweep::stepLo() {
    const std::optional<double> lo = readLo(panel_);
    if (!lo) {
        // Stepping from a text that is no frequency would sweep from nowhere: the run stops and
        // everything else stays as it is.
        const std::string text = oscillator_.loText();
        acquisition_.stop();
        ctx_.host.messageBox(loTextError(text) + " The sweep was stopped.", kWindowTitle,
                             MessageIcon::Exclamation);
        return false;
    }
    oscillator_.tune(*lo + kSweepStepHz);
    return true;
}

void Sweep::firstCycle(const SpanInfo& span) {
    if (!stepLo())
        return;
    AcquisitionState& as = acquisition_.state();
    acquisition_.segmentLevels(as.Spec, as.SpecAvg, sweepAverage(panel_));
    as.Disp.fill(0);
    panel_.setCaptionOf(names::Label15, numtext::grouped(loValue() - kSweepStepHz));
    if (span.repeatsFirstStep)
        oscillator_.enterLo(numtext::plainDouble(loValue() - kSweepStepHz));
    panel_.setCaptionOf(names::Label7, "- - -");
    panel_.setCaptionOf(names::Label18, "- - -");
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
    acquisition_.segmentLevels(as.SegB, as.SegBavg, sweepAverage(panel_));
    if (panel_.value(names::Check5) == 1)
        acquisition_.ImageMerge(as.Spec, as.SegB);
    reducePoints(span);
    std::copy_n(as.SegB.begin(), 512, as.Spec.begin());

    // The chart gets the step before the fixed-range spans count its points.
    const int filled = std::min<int>(
        kTracePoints, ss.SweepPt + (span.advancesWhileReducing ? 0 : span.pointsPerStep));
    Trace step = sweepTrace(span, TraceKind::SweepStep, filled);
    const int peak = tracePeak();
    step.hasPeak = true;
    step.peakPoint = peak;
    step.peakOffsetHz = static_cast<float>(peak) * span.readoutHzPerPoint;
    step.peakLevel = as.Disp[peak];
    step.readoutStartHz = readStartLabel(panel_);
    ctx_.traces.publish(step);

    if (!span.advancesWhileReducing)
        ss.SweepPt = static_cast<StateRecord::Integer>(ss.SweepPt + span.pointsPerStep);
    showProgress();
    if (finished())
        endSweep(span);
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

void Sweep::endSweep(const SpanInfo& span) {
    panel_.setCaptionOf(names::Label7, span.endIsLoText
                                           ? oscillator_.loText()
                                           : numtext::plainDouble(loValue() - span.endOffset));
    oscillator_.enterLo(panel_.captionOf(names::Label15));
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

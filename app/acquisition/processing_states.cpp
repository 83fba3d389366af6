#include <algorithm>

#include "acquisition/acquisition.h"
#include "core/capture_plan.h"
#include "core/lo_text.h"
#include "oscillator/oscillator.h"

namespace velmora {

namespace {

// CalState as the cursor over a narrow span's plan in phase: the plan and the capture the state
// takes. A state the plan lacks was left by the other image choice (the 24 KHz span's image
// capture): it finishes the capture it was loaded for.
struct PlanCursor {
    const CapturePlan& plan;
    int capture;

    bool last() const { return capture + 1 >= plan.captures(); }
};

PlanCursor cursorOf(const SpanInfo& span, int calState, PlanChoice choice) {
    const int capture = calState - span.firstState;
    if (capture >= capturePlan(span, choice).captures())
        choice.removeImage = !choice.removeImage;
    return {capturePlan(span, choice), capture};
}

// The slot of a narrow span's capture: the 24 KHz span's first capture in Spec, every other in
// the segment of its place.
SegmentSlot slotOf(const SpanInfo& span, int capture) {
    if (capture == 0 && span.segments == 1)
        return SegmentSlot::Spec;
    return static_cast<SegmentSlot>(static_cast<int>(SegmentSlot::SegA) + capture);
}

}  // namespace

// The way of one captured buffer: the sound input's buffer was taken into the chain (GetWave);
// the pass's settings are read here, once; the window applies to every state; the processing
// state `CalState` takes the buffer on through the chain, as the subsystem that owns it does
// (inPhaseCapture and quadratureCapture here, a wide sweep's cycles in app/sweep).
void Acquisition::docalib() {
    settings_ = readPassSettings(panel_, st);
    chain_.window();
    ctx_.states.run(st.CalState);
}

// One capture of a narrow span in phase, from the windowed samples to the sinks.
void Acquisition::inPhaseCapture(const SpanInfo& span) {
    const PlanCursor at = cursorOf(span, st.CalState, settings_.plan);
    const int n = at.capture;
    const bool wholeSpan = span.segments == 1;
    // LO: the next capture's, loaded while this one is processed; a plan of one capture keeps it.
    if (at.plan.captures() > 1)
        oscillator_.tune();
    // transform, levels, average: only the 24 KHz span may take the general transform, and its
    // first capture finds the peak.
    chain_.levels(slotOf(span, n), settings_.averaging, settings_.dBscale,
                  wholeSpan && settings_.fft2, wholeSpan && n == 0);
    // merge: the capture before loses its image to this one.
    if (n > 0 && settings_.removeImage())
        chain_.mergeImage(slotOf(span, n - 1), slotOf(span, n), settings_.dBscale);
    // reduce: the points this capture completes, from the capture before (a plan of one
    // capture completes its own).
    chain_.reduce(slotOf(span, std::max(n - 1, 0)), at.plan, n);
    chain_.keepBins(slotOf(span, std::max(n - 1, 0)), at.plan, n);
    if (!at.last()) {
        st.CalState = static_cast<StateRecord::Integer>(st.CalState + 1);
        return;
    }
    // trace, publish: a trace of one capture takes the peak its transform found; a 48 or 96 KHz
    // trace counts its readout from the Start label as the trace before left it.
    const int peakPoint = at.plan.captures() == 1 ? chain_.peak.PeakIdx : chain_.tracePeak();
    showNarrowTrace(span, peakPoint,
                    wholeSpan ? oscillator_.lo().value_or(0) : readStartLabel(panel_));
    st.CalState = static_cast<StateRecord::Integer>(span.firstState);
}

}  // namespace velmora

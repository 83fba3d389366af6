#include "acquisition/acquisition.h"
#include "core/capture_plan.h"
#include "oscillator/oscillator.h"

namespace velmora {

bool Acquisition::quadrature() const {
    return settings_.quadrature();
}

// A narrow span in quadrature: each state takes one capture of the span's plan, loads the LO
// of the next and completes the trace with the last. Images and their removal do not arise.
void Acquisition::quadratureCapture(const SpanInfo& span) {
    const CapturePlan& plan = capturePlan(span, settings_.plan);
    // The buffer was captured with the LO loaded before this pass.
    const bool mirrored = oscillator_.state().LoInverted != 0;
    const int capture = st.CalState - span.firstState;
    if (capture >= plan.captures()) {
        // A state the other mode left: the next pass starts the span's plan.
        st.CalState = static_cast<StateRecord::Integer>(span.firstState);
        return;
    }
    oscillator_.tune();
    if (capture == 0)
        chain_.clearTrace();
    chain_.quadratureLevels(capture, settings_.averaging, settings_.dBscale, mirrored);
    chain_.stitch(plan, capture);
    chain_.keepQuadratureBins(plan, capture);
    if (capture + 1 < plan.captures()) {
        st.CalState = static_cast<StateRecord::Integer>(st.CalState + 1);
        return;
    }
    st.CalState = static_cast<StateRecord::Integer>(span.firstState);
    showNarrowTrace(span, chain_.tracePeak(), oscillator_.lo().value_or(0));
}

}  // namespace velmora

#include <algorithm>

#include "acquisition/acquisition.h"
#include "core/capture_plan.h"
#include "core/control_names.h"
#include "dsp/averaging.h"
#include "dsp/fft_window.h"
#include "oscillator/oscillator.h"

namespace velmora {

bool Acquisition::quadrature() const {
    return settings_.quadrature();
}

void Acquisition::quadratureLevels(AcquisitionState::QuadratureSegment& memory, FftAverage average,
                                   bool mirrored) {
    const WindowTable* window =
        selectWindow(as.WinType, as.WinHahn, as.WinBlackman, as.WinBlackHarris);
    if (window != nullptr)
        applyWindow(*window, std::span<const int16_t>(as.RawBuf).subspan(1), as.Qsamp);
    quadrature_.levels(as.Isamp, as.Qsamp, as.QuadLevels, settings_.dBscale, mirrored);
    averageBins(as.QuadLevels, memory, average);
}

void Acquisition::stitchQuadrature(const CapturePlan& plan, int capture) {
    stitchSlices(as.QuadLevels, plan.centres[static_cast<size_t>(capture)], plan.binsPerPoint,
                 kQuadratureInnerBin, kQuadratureOuterBin,
                 std::span<int16_t>(as.Disp.data(), Trace::kPoints));
}

// A narrow span in quadrature: each state takes one capture of the span's plan, loads the LO
// of the next and completes the trace with the last. Images and their removal do not arise.
void Acquisition::stateQuadrature(const SpanInfo& span) {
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
        as.Disp.fill(0);
    quadratureLevels(as.QuadAvg.at(static_cast<size_t>(capture)), settings_.averaging, mirrored);
    stitchQuadrature(plan, capture);
    if (capture + 1 < plan.captures()) {
        st.CalState = static_cast<StateRecord::Integer>(st.CalState + 1);
        return;
    }
    st.CalState = static_cast<StateRecord::Integer>(span.firstState);
    showNarrowTrace(span, peakSearch(), oscillator_.lo().value_or(0));
}

}  // namespace velmora

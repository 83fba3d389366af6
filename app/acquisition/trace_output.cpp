#include <algorithm>

#include "acquisition/acquisition.h"
#include "core/control_names.h"
#include "core/lo_text.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"

namespace velmora {

namespace {

// The rate the narrow spans' peak readout counts with, whatever the input runs at.
constexpr int kReadoutRate = kCaptureRate;

}  // namespace

// The first of the highest points of the trace being built.
int Acquisition::peakSearch() const {
    int peak = 0;
    for (int i = 1; i <= 511; ++i) {
        if (as.Disp[i] > as.Disp[peak])
            peak = i;
    }
    return peak;
}

void Acquisition::showNarrowTrace(const SpanInfo& span, int peakPoint, double readoutStartHz) {
    Trace trace;
    trace.kind = TraceKind::Pass;
    std::copy_n(as.Disp.begin(), Trace::kPoints, trace.levels.begin());
    trace.startHz = oscillator_.lo().value_or(0);
    trace.hertzPerPoint = static_cast<double>(span.rateFactor) * st.captureRate() / 1024;
    trace.span = &span;
    trace.hasPeak = true;
    trace.peakPoint = peakPoint;
    trace.peakOffsetHz = static_cast<double>(peakPoint * span.rateFactor * kReadoutRate) / 1024;
    trace.peakLevel = as.Disp[peakPoint];
    trace.readoutStartHz = readoutStartHz;
    trace.waterfallLines = span.waterfallLines;
    ctx_.traces.publish(trace);
    writeStartLabel();
    writeEndLabel(span.endWidthHz);
}

void Acquisition::writeStartLabel() {
    panel_.setCaptionOf(names::startLabel, panel_.text(names::loBox));
}

void Acquisition::writeEndLabel(int width) {
    panel_.setCaptionOf(names::endLabel, numtext::grouped(readStartLabel(panel_) + width));
}

}  // namespace velmora

/*
 * Packs a finished narrow-span trace with its frequency scale and peak into one record, publishes
 * it, then rewrites the labels at both ends of the axis.
 */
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

// The peak point indexes the trace directly, so the caller must pass one that lies within it.
void Acquisition::showNarrowTrace(const SpanInfo& span, int peakPoint, double readoutStartHz) {
    Trace trace;
    trace.kind = TraceKind::Pass;
    std::copy_n(chain_.trace().begin(), Trace::kPoints, trace.levels.begin());
    trace.startHz = oscillator_.lo().value_or(0);
    // With a rate factor of 2 at 48000 Hz, a point is 2 * 48000 / 1024 = 93.75 Hz wide.
    trace.hertzPerPoint = static_cast<double>(span.rateFactor) * st.captureRate() / 1024;
    trace.span = &span;
    trace.hasPeak = true;
    trace.peakPoint = peakPoint;
    trace.peakOffsetHz = static_cast<double>(peakPoint * span.rateFactor * kReadoutRate) / 1024;
    trace.peakLevel = chain_.trace()[static_cast<size_t>(peakPoint)];
    trace.readoutStartHz = readoutStartHz;
    trace.waterfallLines = span.waterfallLines;
    ctx_.traces.publish(trace);
    writeStartLabel();
    writeEndLabel(span.endWidthHz);
}

void Acquisition::writeStartLabel() {
    panel_.setCaptionOf(names::startLabel, panel_.text(names::loBox));
}

// The end is counted from the start label, so writeStartLabel() has to run first.
void Acquisition::writeEndLabel(int width) {
    panel_.setCaptionOf(names::endLabel, numtext::grouped(readStartLabel(panel_) + width));
}

}  // namespace velmora

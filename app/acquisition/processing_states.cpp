#include <algorithm>

#include "acquisition/acquisition.h"
#include "core/capture_plan.h"
#include "core/lo_text.h"
#include "dsp/audio_fft.h"
#include "dsp/averaging.h"
#include "dsp/bin_to_level.h"
#include "dsp/fft_window.h"
#include "oscillator/oscillator.h"

namespace velmora {

namespace {

using Segment = AcquisitionState::Segment;

}  // namespace

void Acquisition::windowSamples() {
    const WindowTable* window =
        selectWindow(as.WinType, as.WinHahn, as.WinBlackman, as.WinBlackHarris);
    if (window != nullptr)
        applyWindow(*window, as.RawBuf, as.Isamp);
}

void Acquisition::segmentLevels(Segment& target, Segment& memory, FftAverage average,
                                bool trackPeak) {
    AudioFFT::FFT1024(as.Isamp, as.FFTre, as.FFTim);
    const std::span<const float> re(as.FFTre.data(), 512);
    const std::span<const float> im(as.FFTim.data(), 512);
    const std::span<int16_t> levels(target.data(), 512);
    if (trackPeak) {
        binsToLevels(re, im, levels, settings_.dBscale, as.PeakMag, as.PeakIdx);
    } else {
        binsToLevels(re, im, levels, settings_.dBscale);
    }
    averageBins(levels, std::span<int16_t>(memory.data(), 512), average);
}

void Acquisition::acquire(Segment& target, Segment& memory, bool trackPeak) {
    segmentLevels(target, memory, settings_.averaging, trackPeak);
}

// The 24 KHz span may use the general transform instead of the fixed one.
void Acquisition::acquire24(Segment& target, Segment& memory, bool trackPeak) {
    if (settings_.fft2) {
        acquireFft2(target, memory, trackPeak);
    } else {
        acquire(target, memory, trackPeak);
    }
}

void Acquisition::reduceSegment(const Segment& seg, const CapturePlan& plan, int capture) {
    const int base = plan.firstPointOf(capture);
    const int points = plan.pointsFilled[static_cast<size_t>(capture)] - base;
    const int group = plan.binsPerPoint;
    for (int i = 0; i < points; ++i) {
        int16_t level = seg[group * i];
        for (int j = 1; j < group; ++j)
            level = std::max(level, seg[group * i + j]);
        as.Disp[base + i] = level;
    }
}

// The way of one captured buffer, in order (a wide span's cycles in app/sweep take the same
// stages):
//   capture    GetWave: the sound input's buffer into RawBuf
//   settings   docalib: readPassSettings, once a pass
//   plan       capturePlan(span, settings.plan): CalState's capture, its LO, the points it fills
//   LO         Oscillator::tune: the LO of the capture the next state processes
//   window     windowSamples: applyWindow(window, RawBuf, Isamp)
//   transform  segmentLevels: FFT1024(Isamp, FFTre, FFTim); acquireFft2; quadratureLevels
//   levels     binsToLevels(re, im, dBscale, levels); QuadratureTransform::levels
//   average    averageBins(levels, memory, averaging)
//   merge      ImageMerge(lower, upper): the image removed with the next capture's levels
//   reduce     reduceSegment(levels, plan, capture); stitchQuadrature: levels to trace points
//   trace      showNarrowTrace: the Trace value with its start, step, span and peak
//   publish    TraceSinks::publish: chart, waterfall, readouts, remote, band logger, files
// The pass's settings are read here, once; each processing state is run by the subsystem that
// owns it.
void Acquisition::docalib() {
    settings_ = readPassSettings(panel_, st);
    windowSamples();
    ctx_.states.run(st.CalState);
}

// The 24 KHz span: one capture, or with images removed a second one at the offset LO.
void Acquisition::state24(const SpanInfo& span) {
    const bool removeImage = settings_.removeImage();
    if (removeImage)
        oscillator_.tune();
    as.PeakMag = 0;
    as.PeakIdx = 0;
    acquire24(as.Spec, as.SpecAvg, true);
    if (removeImage) {
        st.CalState = static_cast<StateRecord::Integer>(span.lastState);
        return;
    }
    std::copy_n(as.Spec.begin(), 512, as.Disp.begin());
    showNarrowTrace(span, as.PeakIdx, oscillator_.lo().value_or(0));
}

void Acquisition::state24Image(const SpanInfo& span) {
    oscillator_.tune();
    acquire24(as.SegB, as.SegBavg, false);
    if (settings_.removeImage())
        ImageMerge(as.Spec, as.SegB);
    std::copy_n(as.Spec.begin(), 512, as.Disp.begin());
    showNarrowTrace(span, peakSearch(), oscillator_.lo().value_or(0));
    st.CalState = static_cast<StateRecord::Integer>(span.firstState);
}

// The 48 and 96 KHz spans: one capture more than segments, each capture at its own LO offset;
// a capture completes the image merge and the points of the segment before it, as the plan
// places them.
void Acquisition::stateSegments(const SpanInfo& span) {
    const bool removeImage = settings_.removeImage();
    const CapturePlan& plan = capturePlan(span, settings_.plan);
    oscillator_.tune();
    Segment* const segments[] = {&as.SegA, &as.SegB, &as.SegC, &as.SegD, &as.SegE};
    Segment* const memories[] = {&as.SegAavg, &as.SegBavg, &as.SegCavg, &as.SegDavg, &as.SegEavg};
    const int n = st.CalState - span.firstState;
    acquire(*segments[n], *memories[n], false);
    if (n > 0) {
        if (removeImage)
            ImageMerge(*segments[n - 1], *segments[n]);
        reduceSegment(*segments[n - 1], plan, n);
        const int base = plan.firstPointOf(n);
        if (base > 0) {
            for (int k = plan.jointPoints - 1; k >= 0; --k)
                as.Disp[base + k] = as.Disp[base + k + 1];
        }
    }
    if (st.CalState < span.lastState) {
        st.CalState = static_cast<StateRecord::Integer>(st.CalState + 1);
        return;
    }
    showNarrowTrace(span, peakSearch(), readStartLabel(panel_));
    st.CalState = static_cast<StateRecord::Integer>(span.firstState);
}

}  // namespace velmora

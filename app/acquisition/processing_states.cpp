#include <algorithm>

#include "acquisition/acquisition.h"
#include "core/control_names.h"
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

FftAverage Acquisition::selectedAverage() const {
    if (panel_.isSelected(names::Option2))
        return FftAverage::Low;
    if (panel_.isSelected(names::Option10))
        return FftAverage::Med;
    if (panel_.isSelected(names::Option11))
        return FftAverage::High;
    return FftAverage::None;
}

void Acquisition::segmentLevels(Segment& target, Segment& memory, FftAverage average,
                                bool trackPeak) {
    AudioFFT::FFT1024(as.Isamp, as.FFTre, as.FFTim);
    const std::span<const float> re(as.FFTre.data(), 512);
    const std::span<const float> im(as.FFTim.data(), 512);
    const std::span<int16_t> levels(target.data(), 512);
    if (trackPeak) {
        binsToLevels(re, im, levels, st.dBscale, as.PeakMag, as.PeakIdx);
    } else {
        binsToLevels(re, im, levels, st.dBscale);
    }
    averageBins(levels, std::span<int16_t>(memory.data(), 512), average);
}

void Acquisition::acquire(Segment& target, Segment& memory, bool trackPeak) {
    segmentLevels(target, memory, selectedAverage(), trackPeak);
}

// The 24 KHz span may use the general transform instead of the fixed one.
void Acquisition::acquire24(Segment& target, Segment& memory, bool trackPeak) {
    if (panel_.value(names::Check6) == 1) {
        acquireFft2(target, memory, trackPeak);
    } else {
        acquire(target, memory, trackPeak);
    }
}

// Each of a segment's `points` display points takes the largest level of its group of bins.
void Acquisition::reduceSegment(const Segment& seg, int base, int points) {
    const int group = 512 / points;
    for (int i = 0; i < points; ++i) {
        int16_t level = seg[group * i];
        for (int j = 1; j < group; ++j)
            level = std::max(level, seg[group * i + j]);
        as.Disp[base + i] = level;
    }
}

// Each processing state is run by the subsystem that owns it.
void Acquisition::docalib() {
    windowSamples();
    ctx_.states.run(st.CalState);
}

// The 24 KHz span: one capture, or with images removed a second one at the offset LO.
void Acquisition::state24(const SpanInfo& span) {
    const bool removeImage = panel_.value(names::Check5) == 1;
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
    showNarrowTrace(span, as.PeakIdx, readLo(panel_).value_or(0));
}

void Acquisition::state24Image(const SpanInfo& span) {
    oscillator_.tune();
    acquire24(as.SegB, as.SegBavg, false);
    if (panel_.value(names::Check5) == 1)
        ImageMerge(as.Spec, as.SegB);
    std::copy_n(as.Spec.begin(), 512, as.Disp.begin());
    showNarrowTrace(span, peakSearch(), readLo(panel_).value_or(0));
    st.CalState = static_cast<StateRecord::Integer>(span.firstState);
}

// The 48 and 96 KHz spans: one capture more than segments, each capture at its own LO offset;
// a capture completes the image merge and the points of the segment before it.
void Acquisition::stateSegments(const SpanInfo& span) {
    const bool removeImage = panel_.value(names::Check5) == 1;
    oscillator_.tune();
    Segment* const segments[] = {&as.SegA, &as.SegB, &as.SegC, &as.SegD, &as.SegE};
    Segment* const memories[] = {&as.SegAavg, &as.SegBavg, &as.SegCavg, &as.SegDavg, &as.SegEavg};
    const int n = st.CalState - span.firstState;
    acquire(*segments[n], *memories[n], false);
    if (n > 0) {
        if (removeImage)
            ImageMerge(*segments[n - 1], *segments[n]);
        const int base = span.pointsPerSegment * (n - 1);
        reduceSegment(*segments[n - 1], base, span.pointsPerSegment);
        if (!removeImage && base > 0) {
            for (int k = span.jointPoints - 1; k >= 0; --k)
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

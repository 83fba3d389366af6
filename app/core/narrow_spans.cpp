/*
 * Turns captured samples into the 512 display points of the 24, 48 and 96 KHz spans, one
 * processing state per pass. docalib windows the samples into Isamp and runs the state named by
 * CalState; that state transforms them into levels, fills its part of Disp and sets the state for
 * the next pass. The wider spans join several segments, each with its own averaging memory so that
 * their histories do not mix. Trace and labels are written only in the pass that completes Disp.
 */
#include <algorithm>

#include "core/acquisition.h"
#include "dsp/audio_fft.h"
#include "dsp/averaging.h"
#include "dsp/bin_to_level.h"
#include "dsp/fft_window.h"
#include "oscillator/oscillator.h"

namespace velmora {

namespace {

using Segment = StateRecord::IntegerArray<512>;

// Hertz of one display point of each narrow span, times 1024.
constexpr int k24KHzStep = 48000;
// 96000 / 1024 is 93.75 Hz a point, and 512 such points make 48 KHz. The factor 1024 keeps the
// step a whole number.
constexpr int k48KHzStep = 96000;
constexpr int k96KHzStep = 192000;

}  // namespace

void Acquisition::windowSamples() {
    const WindowTable* window =
        selectWindow(st.WinType, st.WinHahn, st.WinBlackman, st.WinBlackHarris);
    if (window != nullptr)
        applyWindow(*window, st.RawBuf, st.Isamp);
}

FftAverage Acquisition::selectedAverage() const {
    if (panel_.isSelected("Option2"))
        return FftAverage::Low;
    if (panel_.isSelected("Option10"))
        return FftAverage::Med;
    if (panel_.isSelected("Option11"))
        return FftAverage::High;
    return FftAverage::None;
}

// The peak is taken from the fresh levels, before averageBins blends them with the memory. With
// trackPeak set, PeakMag and PeakIdx are used, which state10 zeroes beforehand.
void Acquisition::segmentLevels(Segment& target, Segment& memory, FftAverage average,
                                bool trackPeak) {
    AudioFFT::FFT1024(st.Isamp, st.FFTre, st.FFTim);
    const std::span<const float> re(st.FFTre.data(), 512);
    const std::span<const float> im(st.FFTim.data(), 512);
    const std::span<int16_t> levels(target.data(), 512);
    if (trackPeak) {
        binsToLevels(re, im, levels, st.dBscale, st.PeakMag, st.PeakIdx);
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
    if (panel_.value("Check6") == 1) {
        acquireFft2(target, memory, trackPeak);
    } else {
        acquire(target, memory, trackPeak);
    }
}

// Halves 512 levels to 256 points. Taking the larger of two keeps a peak one bin wide at full
// height: with base 256, point 257 is the larger of seg[2] and seg[3].
void Acquisition::pairReduction(const Segment& seg, int base) {
    for (int i = 0; i <= 255; ++i)
        st.Disp[base + i] = std::max(seg[2 * i], seg[2 * i + 1]);
}

void Acquisition::quadReduction(const Segment& seg, int base) {
    for (int i = 0; i <= 127; ++i) {
        st.Disp[base + i] = std::max({seg[4 * i], seg[4 * i + 1], seg[4 * i + 2], seg[4 * i + 3]});
    }
}

// Each processing state is run by the subsystem that owns it.
void Acquisition::docalib() {
    // The windowing comes first because the states transform Isamp, not RawBuf.
    windowSamples();
    ctx_.states.run(st.CalState);
}

void Acquisition::state10() {
    const bool removeImage = panel_.value("Check5") == 1;
    if (removeImage)
        ctx_.oscillator().Command20_Click();
    st.PeakMag = 0;
    st.PeakIdx = 0;
    acquire24(st.Spec, st.SpecAvg, true);
    if (removeImage) {
        // Spec waits undisplayed for the second capture, which state11 merges into it. Without
        // image removal CalState stays 10 and each pass shows a trace.
        st.CalState = 11;
        return;
    }
    std::copy_n(st.Spec.begin(), 512, st.Disp.begin());
    ShowTrace();
    writeStartLabel();
    writePeakLabel(st.PeakIdx, st.Spec[st.PeakIdx], k24KHzStep);
    writeEndLabel(24000);
}

void Acquisition::state11() {
    ctx_.oscillator().Command20_Click();
    st.PeakMag = 0;
    st.PeakBin = 0;
    acquire24(st.SegB, st.SegBavg, false);
    // The box is read again: if it was cleared since state10, Spec is shown unmerged.
    if (panel_.value("Check5") == 1)
        ImageMerge(st.Spec, st.SegB);
    std::copy_n(st.Spec.begin(), 512, st.Disp.begin());
    // The peak is sought anew because PeakIdx was found before the merge.
    peakSearch();
    ShowTrace();
    writeStartLabel();
    writePeakLabel(st.PeakBin, st.Disp[st.PeakBin], k24KHzStep);
    writeEndLabel(24000);
    st.CalState = 10;
}

// Three passes make one trace: segment A fills points 0 to 255 and B fills 256 to 511, each one
// pass late because its merge needs the segment after it. C is only B's merge partner.
void Acquisition::state2x() {
    const bool removeImage = panel_.value("Check5") == 1;
    ctx_.oscillator().Command20_Click();
    switch (st.CalState) {
        case 20:
            acquire(st.SegA, st.SegAavg, false);
            st.CalState = 21;
            break;
        case 21:
            acquire(st.SegB, st.SegBavg, false);
            if (removeImage)
                ImageMerge(st.SegA, st.SegB);
            pairReduction(st.SegA, 0);
            st.CalState = 22;
            break;
        case 22:
            acquire(st.SegC, st.SegCavg, false);
            if (removeImage)
                ImageMerge(st.SegB, st.SegC);
            pairReduction(st.SegB, 256);
            if (!removeImage) {
                // Points 256 and 257 both carry the LO of the second segment: both take the
                // first clean point, 258.
                st.Disp[257] = st.Disp[258];
                // This must follow the line above, so that 258's value reaches 256 by way of 257.
                st.Disp[256] = st.Disp[257];
            }
            peakSearch();
            writePeakLabel(st.PeakBin, st.Disp[st.PeakBin], k48KHzStep);
            ShowTrace();
            writeStartLabel();
            writeEndLabel(48000);
            st.CalState = 20;
            break;
    }
}

void Acquisition::state4x() {
    const bool removeImage = panel_.value("Check5") == 1;
    ctx_.oscillator().Command20_Click();
    Segment* const segments[] = {&st.SegA, &st.SegB, &st.SegC, &st.SegD, &st.SegE};
    Segment* const memories[] = {&st.SegAavg, &st.SegBavg, &st.SegCavg, &st.SegDavg, &st.SegEavg};
    // CalState must be 40 to 44 here, as n indexes the five segments.
    const int n = st.CalState - 40;
    acquire(*segments[n], *memories[n], false);
    if (n == 0) {
        st.CalState = 41;
        return;
    }
    // Segment n completes the image merge and the display points of segment n - 1.
    if (removeImage)
        ImageMerge(*segments[n - 1], *segments[n]);
    // In the last pass n is 4, so SegD fills points 384 to 511 and SegE serves only the merge.
    const int base = 128 * (n - 1);
    quadReduction(*segments[n - 1], base);
    // One point is enough here: it covers the segment's bins 0 to 3, which take two points in the
    // 48 KHz span. For n = 2, point 128 takes the value of 129.
    if (!removeImage && base > 0)
        st.Disp[base] = st.Disp[base + 1];
    if (n < 4) {
        st.CalState = static_cast<StateRecord::Integer>(st.CalState + 1);
        return;
    }
    peakSearch();
    writePeakLabel(st.PeakBin, st.Disp[st.PeakBin], k96KHzStep);
    ShowTrace();
    writeStartLabel();
    writeEndLabel(96000);
    st.CalState = 40;
}

}  // namespace velmora

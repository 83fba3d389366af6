/*
 * Turns one buffer of interleaved samples into display levels, then into trace points and bins.
 * take fills RawBuf, window makes Isamp from it, and levels or quadratureLevels transforms, scales
 * and averages the result; merging, reducing or stitching follows. Each step reads what an earlier
 * one left in the chain's members, so the order of calls matters. In-phase levels stay in their
 * slot, where a later capture can clean them and complete their points.
 */
#include "acquisition/capture_chain.h"

#include <algorithm>

#include "dsp/audio_fft.h"
#include "dsp/bin_to_level.h"
#include "numtext/numtext.h"

namespace velmora {

namespace {

// A Segment has one element more than the bins in use, so spans and copies take this count, not
// the array's size.
constexpr int kSegmentBins = 512;

std::span<int16_t> firstBins(Segment& levels) {
    return std::span<int16_t>(levels.data(), kSegmentBins);
}

}  // namespace

void SampleWindow::process(std::span<const int16_t> frames, std::span<int16_t> out) const {
    const WindowTable* table = selectWindow(WinType, WinHahn, WinBlackman, WinBlackHarris);
    if (table != nullptr)
        applyWindow(*table, frames, out);
}

void AveragingMemories::process(std::span<int16_t> levels, SegmentSlot slot, FftAverage average) {
    averageBins(levels, firstBins(of(slot)), average);
}

void AveragingMemories::processQuadrature(std::span<int16_t> levels, int capture,
                                          FftAverage average) {
    // at() throws for a capture outside 0..3, a negative one included, since the cast makes it a
    // huge index.
    averageBins(levels, quadrature_.at(static_cast<size_t>(capture)), average);
}

void reduceSegment(const Segment& seg, const CapturePlan& plan, int capture,
                   std::span<int16_t> points) {
    const int base = plan.firstPointOf(capture);
    // pointsFilled is a running total, so the capture's share is the difference; seg is read from
    // bin 0 wherever that share starts in the trace.
    const int count = plan.pointsFilled[static_cast<size_t>(capture)] - base;
    const int group = plan.binsPerPoint;
    if (group == 1) {
        // The 24 KHz span: a point a bin.
        std::copy_n(seg.begin(), count, points.begin() + base);
        return;
    }
    for (int i = 0; i < count; ++i) {
        // With 4 bins a point, i = 2 takes the largest of bins 8 to 11.
        int16_t level = seg[group * i];
        for (int j = 1; j < group; ++j)
            level = std::max(level, seg[group * i + j]);
        points[base + i] = level;
    }
}

void fixJoint(const CapturePlan& plan, int capture, std::span<int16_t> points) {
    const int base = plan.firstPointOf(capture);
    if (base == 0)
        return;
    // Runs downwards to pass the first clean level along: with base 256 and 2 joint points, 257
    // takes 258, then 256 takes 257. Upwards, 256 would get the old level of 257.
    for (int k = plan.jointPoints - 1; k >= 0; --k)
        points[base + k] = points[base + k + 1];
}

void reduceStep(const Segment& levels, int binsPerPoint, int firstBin, std::span<int16_t> points) {
    for (int g = 0; g < static_cast<int>(points.size()); ++g) {
        float peak = 0;
        // A group wholly below firstBin gives 0: with 4 bins a point and firstBin 6, point 0 is 0
        // and point 1 looks at bins 6 and 7 only.
        for (int i = std::max(g * binsPerPoint, firstBin); i < (g + 1) * binsPerPoint; ++i) {
            if (static_cast<float>(levels[i]) > peak)
                peak = levels[i];
        }
        points[g] = numtext::toInteger(peak);
    }
}

void keepSegmentBins(const Segment& seg, const CapturePlan& plan, int capture, NarrowBins& bins) {
    const int group = plan.binsPerPoint;
    const int base = plan.firstPointOf(capture) * group;
    const int count =
        (plan.pointsFilled[static_cast<size_t>(capture)] - plan.firstPointOf(capture)) * group;
    std::copy_n(seg.begin(), count, bins.begin() + base);
    if (base == 0)
        return;
    const int joint = plan.jointPoints * group;
    // The source lies just past the filled range: 2 joint points of 4 bins fill 8 bins from bin
    // base + 8.
    std::fill_n(bins.begin() + base, joint, bins[static_cast<size_t>(base + joint)]);
}

void keepQuadratureBins(std::span<const int16_t> levels, const CapturePlan& plan, int capture,
                        NarrowBins& bins) {
    const int centre = plan.centres[static_cast<size_t>(capture)];
    const int total = Trace::kPoints * plan.binsPerPoint;
    for (int offset = -kQuadratureOuterBin; offset <= kQuadratureOuterBin; ++offset) {
        const int bin = centre + offset;
        // Bins around the LO are skipped and keep what an earlier capture stored; offsets of
        // exactly the inner and outer bounds are taken.
        if ((offset > -kQuadratureInnerBin && offset < kQuadratureInnerBin) || bin < 0 ||
            bin >= total)
            continue;
        bins[static_cast<size_t>(bin)] = levels[static_cast<size_t>(kQuadratureCentre + offset)];
    }
}

int firstPeak(std::span<const int16_t> points, int filled) {
    int peak = 0;
    for (int i = 1; i < filled; ++i) {
        // Strictly greater keeps the first of equal points: 5, 9, 9 gives 1.
        if (points[i] > points[peak])
            peak = i;
    }
    return peak;
}

void CaptureChain::take(std::span<const int16_t> frames) {
    // frames must fit in RawBuf; a shorter buffer leaves the end of the one before in place.
    std::copy(frames.begin(), frames.end(), RawBuf.begin());
}

void CaptureChain::window() {
    windowStage.process(RawBuf, Isamp);
}

void CaptureChain::levels(SegmentSlot slot, FftAverage average, float dBscale, bool general,
                          bool trackPeak) {
    // Reset only when tracking, so captures that don't track leave the found peak for its readers.
    if (trackPeak)
        peak = TransformPeak{};
    TransformPeak* const tracked = trackPeak ? &peak : nullptr;
    const std::span<int16_t> levels = firstBins(segment(slot));
    if (general) {
        generalTransform.process(Isamp, levels, tracked);
        // Of the averaging choices only "med" acts on the general transform.
        averaging.process(levels, slot, average == FftAverage::Med ? average : FftAverage::None);
        return;
    }
    AudioFFT::FFT1024(Isamp, FFTre, FFTim);
    // The input is real, so the upper half of the 1024 outputs mirrors the lower and adds nothing.
    const std::span<const float> re(FFTre.data(), kSegmentBins);
    const std::span<const float> im(FFTim.data(), kSegmentBins);
    if (tracked != nullptr) {
        binsToLevels(re, im, levels, dBscale, tracked->PeakMag, tracked->PeakIdx);
    } else {
        binsToLevels(re, im, levels, dBscale);
    }
    averaging.process(levels, slot, average);
}

void CaptureChain::quadratureLevels(int memory, FftAverage average, float dBscale, bool mirrored) {
    // Only Q is windowed here, from samples 1, 3, 5 and so on; window() must already have filled
    // Isamp from the same buffer.
    windowStage.process(std::span<const int16_t>(RawBuf).subspan(1), Qsamp);
    quadratureTransform.levels(Isamp, Qsamp, QuadLevels, dBscale, mirrored);
    averaging.processQuadrature(QuadLevels, memory, average);
}

void CaptureChain::mergeImage(SegmentSlot lower, SegmentSlot upper, float dBscale) {
    // Unqualified, the name would find this member, which hides the free function.
    velmora::mergeImage(segment(lower), segment(upper), dBscale);
}

void CaptureChain::reduce(SegmentSlot slot, const CapturePlan& plan, int capture) {
    const std::span<int16_t> points(Disp.data(), Trace::kPoints);
    reduceSegment(segment(slot), plan, capture, points);
    // Must follow reduceSegment, which writes the clean point the joint is filled from.
    fixJoint(plan, capture, points);
}

void CaptureChain::stitch(const CapturePlan& plan, int capture) {
    // Takes the same inner and outer bounds as keepQuadratureBins, so points and bins come from
    // the same slices.
    stitchSlices(QuadLevels, plan.centres[static_cast<size_t>(capture)], plan.binsPerPoint,
                 kQuadratureInnerBin, kQuadratureOuterBin,
                 std::span<int16_t>(Disp.data(), Trace::kPoints));
}

void CaptureChain::keepBins(SegmentSlot slot, const CapturePlan& plan, int capture) {
    keepSegmentBins(segment(slot), plan, capture, traceBins);
}

void CaptureChain::keepQuadratureBins(const CapturePlan& plan, int capture) {
    velmora::keepQuadratureBins(QuadLevels, plan, capture, traceBins);
}

void CaptureChain::reduceStep(SegmentSlot slot, int binsPerPoint, int firstBin, int first,
                              int count) {
    // first + count must not pass the trace's 512 points.
    velmora::reduceStep(segment(slot), binsPerPoint, firstBin,
                        std::span<int16_t>(Disp.data() + first, static_cast<size_t>(count)));
}

void CaptureChain::hold(SegmentSlot from, SegmentSlot to) {
    // Copies levels only; each slot's averaging memory stays where it is.
    std::copy_n(segment(from).begin(), kSegmentBins, segment(to).begin());
}

}  // namespace velmora

#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/capture_plan.h"
#include "core/state_record.h"
#include "core/trace.h"
#include "dsp/averaging.h"
#include "dsp/cls_fourier.h"
#include "dsp/fft_window.h"
#include "dsp/quadrature_transform.h"

namespace velmora {

// The levels of one in-phase capture: bins 0..511 on the display's scale (0..32767, dBscale
// display units a dB); element 512 is never written.
using Segment = StateRecord::IntegerArray<512>;
// The levels of one quadrature capture: LO - rate/2 up to LO + rate/2 less one bin.
using QuadratureSegment = std::array<int16_t, kQuadratureBins>;

// Where an in-phase capture's levels are held until the capture after it completes them, each
// with its own averaging memory. Spans share them: Spec holds the 24 KHz span's first capture
// and a sweep's previous step, SegB the 24 KHz image capture, a sweep's current step and the 48
// and 96 KHz spans' second segment, so an averaging memory carries over from span to span.
enum class SegmentSlot { Spec, SegA, SegB, SegC, SegD, SegE };
inline constexpr int kSegmentSlots = 6;

// window: the three tables (0..1 over n = 0..1023, symmetric) and the one the menu chose.
class SampleWindow {
  public:
    void fillTables() { fillWindowTables(WinHahn, WinBlackman, WinBlackHarris); }
    // Every second sample of `frames` (I from the first frame's first sample, Q from its second)
    // times the window named WinType into `out`; with no such window `out` keeps what it held.
    void process(std::span<const int16_t> frames, std::span<int16_t> out) const;

    std::string WinType;
    WindowTable WinHahn{};
    WindowTable WinBlackman{};
    WindowTable WinBlackHarris{};
};

// The peak of the 24 KHz span's first capture as its transform finds it: the largest bin
// magnitude before the floor of 0.25, and its bin (the first, among equal ones).
struct TransformPeak {
    float PeakMag = 0;
    int16_t PeakIdx = 0;
};

// transform and levels of the 24 KHz span through the general transform (FFT2): its own scale
// of 327.8 display units a dB and top of 32767, whatever dBscale is.
class GeneralTransform {
  public:
    void process(std::span<const int16_t> isamp, std::span<int16_t> levels, TransformPeak* peak);

    clsFourier Fourier;
};

// average: the memory of every segment slot and of the four captures of a narrow span in
// quadrature (a sweep uses the first), levels as the display holds them.
class AveragingMemories {
  public:
    void process(std::span<int16_t> levels, SegmentSlot slot, FftAverage average);
    void processQuadrature(std::span<int16_t> levels, int capture, FftAverage average);
    Segment& of(SegmentSlot slot) { return inPhase_[static_cast<size_t>(slot)]; }

  private:
    std::array<Segment, kSegmentSlots> inPhase_{};
    std::array<QuadratureSegment, 4> quadrature_{};
};

// merge: each bin of `lower` keeps the smaller of its level and the level of the mirrored bin
// of `upper` (the next capture, whose mirrored bin holds the same frequency without the image),
// limited to dBscale x 100 and 0.
void mergeImage(Segment& lower, const Segment& upper, float dBscale);

// reduce: the points capture `capture` of `plan` completes, from the levels `seg` of the capture
// before it (of itself, for a plan of one capture): each takes the largest of its group of bins.
void reduceSegment(const Segment& seg, const CapturePlan& plan, int capture,
                   std::span<int16_t> points);
// Without image removal the first `plan.jointPoints` points of capture `capture`'s share carry
// the LO of its segment's capture: they take the level of the first clean point.
void fixJoint(const CapturePlan& plan, int capture, std::span<int16_t> points);
// A sweep step's levels into `points.size()` points of `binsPerPoint` bins each, from bin
// `firstBin` on: the largest level of each group, compared as Single.
void reduceStep(const Segment& levels, int binsPerPoint, int firstBin, std::span<int16_t> points);
// The first of the highest of the first `filled` points.
int firstPeak(std::span<const int16_t> points, int filled);

// The bins of a narrow span's trace before its points took the highest of each group: 512
// points of up to 4 bins.
inline constexpr int kNarrowTraceBins = Trace::kPoints * 4;
using NarrowBins = std::array<int16_t, kNarrowTraceBins>;

// keep: the bins capture `capture` of `plan` completes, as reduceSegment and fixJoint place
// their points (bin b of the trace is bin b - firstPointOf(capture) x binsPerPoint of `seg`),
// the joint's bins taking the level of the first clean bin.
void keepSegmentBins(const Segment& seg, const CapturePlan& plan, int capture, NarrowBins& bins);
// keep, in quadrature: the bins of the slices stitchSlices takes, each in its place, a later
// capture's level replacing an earlier one's (a point keeps the largest: a bin the last).
void keepQuadratureBins(std::span<const int16_t> levels, const CapturePlan& plan, int capture,
                        NarrowBins& bins);

// One capture's way from the sound input's buffer to the trace points, its buffers and stages
// declared in signal order. The passes (a narrow span's states, a sweep's cycles) run it stage
// by stage; each stage takes its input and output as parameters.
class CaptureChain {
  public:
    // capture: the sound input's buffer.
    void take(std::span<const int16_t> frames);
    // window: the I samples of the buffer.
    void window();
    // transform, levels, average: the levels of the I samples into `slot`, through the general
    // transform when `general`, tracking the peak when `trackPeak` (the tracked peak starts
    // again from 0 then).
    void levels(SegmentSlot slot, FftAverage average, float dBscale, bool general, bool trackPeak);
    // window, transform, levels, average in quadrature: I + jQ of the buffer, averaged with the
    // memory of capture `memory`, `mirrored` for a buffer captured with the DDS image as LO.
    void quadratureLevels(int memory, FftAverage average, float dBscale, bool mirrored);
    // merge: the image of the levels in `lower` removed with those in `upper`.
    void mergeImage(SegmentSlot lower, SegmentSlot upper, float dBscale);
    // reduce: capture `capture` of `plan` completes its points of the trace being built from
    // `slot`, then fixes the joint; stitch: the quadrature levels' slices into it.
    void reduce(SegmentSlot slot, const CapturePlan& plan, int capture);
    void stitch(const CapturePlan& plan, int capture);
    // keep: the bins of a narrow span's capture for its trace, from the levels reduce or stitch
    // took.
    void keepBins(SegmentSlot slot, const CapturePlan& plan, int capture);
    void keepQuadratureBins(const CapturePlan& plan, int capture);
    // A sweep step's levels in `slot` into `count` points from point `first` of the trace.
    void reduceStep(SegmentSlot slot, int binsPerPoint, int firstBin, int first, int count);
    // The levels of `from` held in `to` for the next capture.
    void hold(SegmentSlot from, SegmentSlot to);

    // trace: the points built so far.
    void clearTrace() {
        Disp.fill(0);
        traceBins.fill(0);
    }
    std::span<const int16_t, Trace::kPoints> trace() const {
        return std::span<const int16_t, Trace::kPoints>(Disp.data(), Trace::kPoints);
    }
    int tracePeak(int filled = Trace::kPoints) const { return firstPeak(trace(), filled); }
    Segment& segment(SegmentSlot slot) { return segments[static_cast<size_t>(slot)]; }
    const Segment& segment(SegmentSlot slot) const { return segments[static_cast<size_t>(slot)]; }

    // Pre-processing chain
    StateRecord::IntegerArray<2048> RawBuf{};  // 1024 interleaved I/Q frames, 16-bit PCM
    SampleWindow windowStage;
    StateRecord::IntegerArray<1024> Isamp{};  // windowed I samples
    StateRecord::IntegerArray<1024> Qsamp{};  // windowed Q samples
    // FFT
    StateRecord::SingleArray<1024> FFTre{};  // the fixed transform of Isamp, unscaled
    StateRecord::SingleArray<1024> FFTim{};
    GeneralTransform generalTransform;
    QuadratureTransform quadratureTransform;
    TransformPeak peak;
    // Levels and averaging
    QuadratureSegment QuadLevels{};
    AveragingMemories averaging;
    // Image merge and reduction: each slot's levels, held for the capture after.
    std::array<Segment, kSegmentSlots> segments{};
    // The trace being built, point by point, until it is published, and a narrow span's bins.
    StateRecord::IntegerArray<511> Disp{};
    NarrowBins traceBins{};
};

}  // namespace velmora

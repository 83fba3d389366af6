#pragma once

#include <vector>

#include "core/spans.h"

namespace velmora {

class PanelModel;

// The part of a quadrature capture the traces take, in transform bins (46.875 Hz) either side
// of its centre: from 375 Hz, clear of the mixer's DC offset and of the window's spread of it
// (64 dB down with the Hann window, 94 dB with Blackman-Harris, for an offset drifting 14 Hz
// within a capture), up to 21,750 Hz, inside the 0.4535 x 48000 Hz up to which a sound card's
// anti-alias filter is flat (beyond it the filter rolls off towards half the rate).
inline constexpr int kQuadratureInnerBin = 8;
inline constexpr int kQuadratureOuterBin = 464;
// Captures go in pairs. The second, 456 bins (21,375 Hz) above the first, covers the first's
// centre and has its own covered by the first; together they reach 1385 bins, and the next pair
// lies 1384 bins (64,875 Hz) higher. Multiples of 8 bins are whole hertz, as the LO box holds.
inline constexpr int kQuadraturePairStep = 456;
inline constexpr int kQuadraturePairPeriod = 1384;
inline constexpr double kQuadratureBinHz = 48000.0 / 1024;

enum class CaptureMode { InPhase, Quadrature };

// The choices a pass's plan depends on besides its span.
struct PlanChoice {
    CaptureMode mode = CaptureMode::InPhase;
    bool removeImage = false;
    // Whether the sound input runs at 48000 Hz (the SR 48000 box).
    bool rate48000 = true;
};

// The choices as the panel holds them: Quadrature, Remove Image, SR 48000.
PlanChoice planChoiceOf(const PanelModel& panel);

// How the bins of a capture land on the trace.
enum class Landing {
    // Each point takes the largest of its group of bins (a group of one in the 24 KHz span).
    Reduced,
    // As Reduced, after each bin kept the smaller of itself and the next capture's mirrored bin,
    // which holds the same frequency without the image.
    ImageMerged,
    // Quadrature: the slices either side of the capture's centre, each bin in its own place.
    Stitched,
};

// A pass of one span in one mode: its captures in the order they are taken, each with its LO,
// and the trace points each completes. A processing state handles one capture; the DDS word it
// loads is the LO of the capture the next state handles.
struct CapturePlan {
    CaptureMode mode = CaptureMode::InPhase;
    Landing landing = Landing::Reduced;
    // Transform bins in one trace point.
    int binsPerPoint = 0;
    // Quadrature: the bin of the LO box's frequency counted from the trace's first point (the
    // 3.07 MHz trace begins one step below its start).
    int startBin = 0;
    // Each capture's LO above the LO box's frequency, in hertz, before the sign of a folded LO;
    // the narrow spans' offsets at a rate other than 48000 Hz keep their sign.
    std::vector<double> loOffsets;
    bool offsetsFollowFold = true;
    // The seconds the DDS is given to settle after it loads the first capture's LO.
    double settleSeconds = 0;
    // Quadrature: the captures' centres, in bins from the trace's first point.
    std::vector<int> centres;
    // The trace points complete after each capture.
    std::vector<int> pointsFilled;
    // In phase with the image kept: the points at the start of every segment but the first
    // that carry the LO of the segment's capture and take the level of the first clean point.
    int jointPoints = 0;

    int captures() const { return static_cast<int>(loOffsets.size()); }
    double loOffsetHz(int n) const { return loOffsets[static_cast<size_t>(n)]; }
    // The trace points capture n completes: from the points complete before it.
    int firstPointOf(int n) const { return n == 0 ? 0 : pointsFilled[static_cast<size_t>(n - 1)]; }
};

const CapturePlan& capturePlan(const SpanInfo& span, const PlanChoice& choice);
const CapturePlan& quadraturePlan(const SpanInfo& span);

// The offset Set Freq adds to the DDS frequency in processing state `state`, with its sign for a
// folded LO applied by the caller when `followsFold`: a narrow span's state loads the LO of the
// capture after its own; selecting a wide span (its first state) loads the LO of its first
// capture in quadrature. 0 for every other state.
struct DdsOffset {
    double hertz = 0;
    bool followsFold = true;
};
DdsOffset ddsOffsetOf(int state, const PlanChoice& choice);
// The offset of `state` in quadrature mode.
double quadratureLoOffsetOf(int state);

}  // namespace velmora

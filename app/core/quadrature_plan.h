#pragma once

#include <vector>

#include "core/spans.h"

namespace velmora {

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

// How a span is captured in quadrature.
struct QuadraturePlan {
    // Transform bins in one trace point.
    int binsPerPoint = 0;
    // The bin of the LO box's frequency counted from the trace's first point: the 3.07 MHz
    // trace begins one step below its start.
    int startBin = 0;
    // The captures' centres, in bins from the trace's first point.
    std::vector<int> centres;
    // The trace points complete after each capture.
    std::vector<int> pointsFilled;

    int captures() const { return static_cast<int>(centres.size()); }
    // The LO of capture n above the LO box's frequency.
    double loOffsetHz(int n) const { return (centres[n] - startBin) * kQuadratureBinHz; }
};

const QuadraturePlan& quadraturePlan(const SpanInfo& span);

// The DDS offset Set Freq adds in quadrature mode: a narrow span's state loads the LO of the
// capture after its own; selecting a wide span (its first state) loads the LO of its first
// capture. 0 for every other state.
double quadratureLoOffsetOf(int state);

}  // namespace velmora

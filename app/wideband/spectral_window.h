#pragma once

#include <vector>

namespace velmora::wideband {

enum class WindowShape { Hann, Blackman, BlackmanHarris };

// The window's equivalent noise bandwidth in bins, N x sum(w^2) / sum(w)^2: the width of the
// rectangular filter that passes as much white noise as one bin. 1.5 for Hann, 1.7268 for
// Blackman, 2.0044 for the four-term Blackman-Harris window (92 dB sidelobes). A plan multiplies it
// by the bin spacing to get the resolution bandwidth.
double equivalentNoiseBandwidth(WindowShape shape);

// The window's coherent gain, its mean over a period: 0.5 for Hann, 0.42 for Blackman, 0.35875
// for Blackman-Harris.
double coherentGain(WindowShape shape);

// The window over `size` points in its periodic form (w(n) for n = 0..size-1 of a window of
// period `size`), which gives every bin the same noise bandwidth; its mean, the coherent gain,
// is 0.5 for Hann, 0.42 for Blackman and 0.35875 for Blackman-Harris. size must be at least 1
// (std::invalid_argument otherwise).
std::vector<float> windowTable(WindowShape shape, int size);

}  // namespace velmora::wideband

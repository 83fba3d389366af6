#pragma once

#include <span>

namespace velmora::wideband {

// Reduces the levels of N bins to M chart points, each keeping the highest level it covers, so
// that a carrier one bin wide still shows however many bins a point spans. Point p covers bins
// floor(p N / M) up to floor((p + 1) N / M), its end excluded: with M <= N every bin belongs to
// exactly one point; with M > N a point covers no whole bin and takes the bin under its start.
// levels and points must not be empty (std::invalid_argument otherwise).
void maxPerPoint(std::span<const float> levels, std::span<float> points);

}  // namespace velmora::wideband

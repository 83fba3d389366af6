#pragma once

#include <cstdint>
#include <span>

#include "automation/variant.h"

namespace velmora {

// A trace of `points` points over a display `width` columns wide: each point covers the columns
// it spans; a column that spans several points shows the highest of them. At a width equal to
// the points every column is its point.
int pointOfColumn(int column, int width, int points);

// The values of a trace spread over `width` columns. `traces` is one trace, or several
// interleaved (the channel index fastest, the points in its last dimension).
automation::SafeArray spreadOverColumns(const automation::SafeArray& traces, int width);

}  // namespace velmora

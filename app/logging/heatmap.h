#pragma once

#include <vector>

#include "logging/power_csv.h"
#include "raster/bitmap.h"

namespace velmora::logging {

// A band log as a picture: frequency across, time downwards, one line of cells per time stamp
// (the rows of one pass share theirs), each cell coloured by its level on the waterfall's
// blue-green-red scale from the log's lowest to its highest level; cells without a level are
// black. A frequency axis with labels runs along the top, the times down the left. Narrow
// logs are widened to at least 256 pixels and short ones heightened to at least 64, by whole
// pixels per cell.
raster::Bitmap renderHeatmap(const std::vector<PowerRow>& rows);

// The margins around the cells.
inline constexpr int kHeatmapLeft = 72;
inline constexpr int kHeatmapTop = 24;
inline constexpr int kHeatmapRight = 8;
inline constexpr int kHeatmapBottom = 4;

}  // namespace velmora::logging

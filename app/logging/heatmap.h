#pragma once

#include <vector>

#include "logging/power_csv.h"
#include "raster/bitmap.h"

namespace velmora::logging {

// A band log as a picture: frequency across, time downwards, one line of cells per time stamp
// (the rows of one pass share theirs), each cell coloured by its level on the waterfall's
// blue-green-red scale from the log's lowest to its highest level; cells without a level are
// black. A frequency axis with labels runs along the top, the times down the left, and the
// colour legend with its dB scale under the cells. Narrow logs are widened to at least 256
// pixels and short ones heightened to at least 64, by whole pixels per cell. A log without a
// single level is a picture of that size that says so (kHeatmapNoLevels).
raster::Bitmap renderHeatmap(const std::vector<PowerRow>& rows);

// Whether the log holds at least one level to draw.
bool hasLevels(const std::vector<PowerRow>& rows);

inline constexpr const char* kHeatmapNoLevels = "The log holds no levels.";

// The margins around the cells; the legend is in the bottom one.
inline constexpr int kHeatmapLeft = 72;
inline constexpr int kHeatmapTop = 24;
inline constexpr int kHeatmapRight = 8;
inline constexpr int kHeatmapBottom = 40;
// The legend's colour bar: as wide as the cells, this high, this far below them.
inline constexpr int kHeatmapLegendGap = 6;
inline constexpr int kHeatmapLegendHeight = 10;

}  // namespace velmora::logging

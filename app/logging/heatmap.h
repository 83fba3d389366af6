#pragma once

#include <cstddef>
#include <vector>

#include "logging/power_csv.h"
#include "raster/bitmap.h"

namespace velmora::logging {

// A band log as a picture: frequency across, time downwards, one line of cells per pass (see
// startsPass), each cell coloured by its level on the waterfall's blue-green-red scale from the
// log's lowest to its highest level; cells without a level are black. A log of more than
// kHeatmapMaxLines passes draws several passes to a line (passesPerHeatmapLine), each cell the
// highest level among them. A frequency axis with labels runs along the top, the time of each
// line's first row down the left, and the colour legend with its dB scale under the cells.
// Narrow logs are widened to at least 256 pixels and short ones heightened to at least 64, by
// whole pixels per cell. A log without a single level is a picture of that size that says so
// (kHeatmapNoLevels).
raster::Bitmap renderHeatmap(const std::vector<PowerRow>& rows);

// Whether `row`, following `previous`, begins a new pass over the range: a pass is the run of
// rows from the range's low end up to its high end, whatever their time stamps (rtl_power's
// are whole seconds, and quick passes share them), so a row that does not lie above the one
// before it begins the next.
bool startsPass(const PowerRow& previous, const PowerRow& row);
// The passes of a log.
size_t countPasses(const std::vector<PowerRow>& rows);

// The most lines of cells a picture has: a log of a day's quick passes still makes a picture
// a viewer opens.
inline constexpr size_t kHeatmapMaxLines = 2000;
// How many passes one line of the picture shows: 1, or as few as keep the lines within
// kHeatmapMaxLines.
size_t passesPerHeatmapLine(size_t passes);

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

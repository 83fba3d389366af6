#pragma once

#include "raster/color_scale.h"

namespace nimbrel {

// The colour scales are shared with the program's heatmaps; the control names them as its own.
using raster::buildColorScale;
using raster::ColorTable;
using raster::kColorTableSize;
using raster::kMaxColorDepth;
using raster::kMinColorDepth;
using raster::levelOf;
using raster::levelStep;

}  // namespace nimbrel

#pragma once

#include <string>

#include "raster/bitmap.h"

namespace raster {

// Writes a bitmap as an RGB PNG file. False when the file cannot be written.
bool writePng(const raster::Bitmap& bitmap, const std::string& path);

}  // namespace raster

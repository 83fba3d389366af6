#pragma once

#include <string>

#include "raster/bitmap.h"

namespace testsupport {

// Writes a bitmap as an RGB PNG file, so a picture drawn in a test program can be looked at.
// False when the file cannot be written.
bool writePng(const raster::Bitmap& bitmap, const std::string& path);

}  // namespace testsupport

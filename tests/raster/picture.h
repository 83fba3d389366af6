#pragma once

#include <string>
#include <vector>

#include "raster/bitmap.h"

namespace raster::testing {

// The bitmap as rows of text: '#' where the pixel has the given colour, '.' elsewhere.
inline std::vector<std::string> picture(const Bitmap& bitmap, Color ink) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.width(); ++x) {
            row += bitmap.pixel(x, y) == ink ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// True when every stored pixel keeps the high byte a window needs.
inline bool allOpaque(const Bitmap& bitmap) {
    for (int i = 0; i < bitmap.width() * bitmap.height(); ++i) {
        if ((bitmap.data()[i] & kOpaque) != kOpaque) {
            return false;
        }
    }
    return true;
}

}  // namespace raster::testing

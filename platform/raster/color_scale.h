#pragma once

#include <array>
#include <cstdint>

#include "raster/bitmap.h"

namespace raster {

// The colour scales of the waterfall, by their numbers.
enum ColorScaleKind { kScaleRGB = 0, kScaleBGR, kScaleBW, kScaleWB, kScaleB, kScaleG, kScaleR };

// Colours 0x00BBGGRR by level, 0 ... 256; entry 0 is also the background.
inline constexpr int kColorTableSize = 257;
using ColorTable = std::array<Color, kColorTableSize>;

inline constexpr int kMinColorDepth = 1;
inline constexpr int kMaxColorDepth = 256;

// Rewrites entries 0 ... depth - 1 with the colours of the scale and leaves the others alone.
// depth must lie in kMinColorDepth ... kMaxColorDepth. A scale outside 1 ... 6 builds the
// red-green-blue colours.
void buildColorScale(ColorTable& table, int scale, int depth);

// Sample values per colour level.
inline int levelStep(int depth) {
    return 32768 / depth;
}

// The colour level of a sample value, 0 for negative values. Where 32768 is not a multiple of
// the depth the top values reach a level or two above depth - 1, but never entry 256.
inline int levelOf(int16_t value, int step) {
    const int level = value / step;
    return level < 0 ? 0 : level;
}

}  // namespace raster

#include "raster/color_scale.h"

namespace raster {

namespace {

Color rgb(int red, int green, int blue) {
    return static_cast<Color>(red) | static_cast<Color>(green) << 8 |
           static_cast<Color>(blue) << 16;
}

Color levelColor(int scale, int i, int n) {
    const int q = 511 * i / n;
    const int h = 255 * i / n;
    const int g = (256 / n) * i % 256;
    const int half = n / 2;
    // With a single level there is no upper half: the level keeps the colour that level 0 has
    // at every other depth, the start of the scale.
    const bool lower = i < half || half == 0;
    const int u = lower ? 0 : (i - half) * 255 / half;
    switch (scale) {
        case kScaleBGR:
            return lower ? rgb(0, q, 255 - q) : rgb(u, 255 - u, 0);
        case kScaleBW:
            return rgb(g, g, g);
        case kScaleWB:
            return rgb(255 - g, 255 - g, 255 - g);
        case kScaleB:
            return rgb(0, 255 - h, h);
        case kScaleG:
            return rgb(0, h, 255 - h);
        case kScaleR:
            return rgb(h, 0, 255 - h);
        default:
            return lower ? rgb(255 - q, q, 0) : rgb(0, 255 - u, u);
    }
}

}  // namespace

void buildColorScale(ColorTable& table, int scale, int depth) {
    for (int i = 0; i < depth; ++i)
        table[i] = levelColor(scale, i, depth);
}

}  // namespace raster

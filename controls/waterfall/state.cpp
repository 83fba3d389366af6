#include "state.h"

#include <algorithm>

namespace nimbrel {

namespace {

bool isUsableDepth(int depth) {
    return depth >= kMinColorDepth && depth <= kMaxColorDepth;
}

}  // namespace

WaterfallState::WaterfallState() {
    rebuildScale();
}

void WaterfallState::setScalingMethod(int16_t value) {
    scalingMethod_ = std::clamp<int16_t>(value, nbRGB, nbR);
    rebuildScale();
}

void WaterfallState::setColorDepth(int16_t value) {
    if (isUsableDepth(value))
        colorDepth_ = value;
    rebuildScale();
}

raster::Color WaterfallState::colorScale(int32_t index) const {
    if (index < 0 || index >= kColorTableSize)
        return 0;
    return colorTable_[index];
}

void WaterfallState::setColorScale(int32_t index, raster::Color color) {
    if (index < 0 || index >= kColorTableSize)
        return;
    colorTable_[index] = color;
}

void WaterfallState::setData(int32_t index, int16_t value) {
    if (index < 0 || index >= kDataBufferSize)
        return;
    dataBuffer_[index] = value;
}

void WaterfallState::exchange(automation::PropExchange& exchange) {
    int16_t scale = scalingMethod_;
    int16_t depth = colorDepth_;
    int16_t type = chartType_;
    int16_t direction = chartDirection_;
    exchange.exchangeShort("Scale", scale, nbRGB);
    exchange.exchangeShort("Ymax", depth, kDefaultColorDepth);
    exchange.exchangeShort("ChartType", type, nb2D);
    exchange.exchangeShort("ChartDir", direction, nbSlope);
    if (exchange.isLoading()) {
        // Scale, type and direction are drawable whatever they hold. A depth outside 1 ... 256
        // would divide by zero or overrun the colour table, so it is treated like such an
        // assignment: the control keeps the depth it has.
        scalingMethod_ = scale;
        chartType_ = type;
        chartDirection_ = direction;
        if (isUsableDepth(depth))
            colorDepth_ = depth;
    }
    rebuildScale();
}

}  // namespace nimbrel

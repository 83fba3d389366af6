#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "automation/stored_state.h"
#include "color_scale.h"
#include "nimbrel_dispids.h"

namespace nimbrel {

// The waterfall's properties, colour table and sample buffer, with the rules by which
// assignments are clamped or ignored, and the stored state.
class WaterfallState {
  public:
    static constexpr int kDataBufferSize = 1024;
    static constexpr int16_t kDefaultColorDepth = 64;

    WaterfallState();

    int16_t scalingMethod() const { return scalingMethod_; }
    int16_t chartDirection() const { return chartDirection_; }
    int16_t chartType() const { return chartType_; }
    int16_t colorDepth() const { return colorDepth_; }
    const ColorTable& colorTable() const { return colorTable_; }

    // Clamped to 0 ... 6; the scale is rebuilt.
    void setScalingMethod(int16_t value);
    void setChartDirection(int16_t value) { chartDirection_ = value; }
    void setChartType(int16_t value) { chartType_ = value; }
    // Depths outside 1 ... 256 keep the old one; the scale is rebuilt either way.
    void setColorDepth(int16_t value);

    // Entries 0 ... 256; other indexes read 0 and are not stored.
    raster::Color colorScale(int32_t index) const;
    void setColorScale(int32_t index, raster::Color color);

    // Indexes outside the buffer are ignored.
    void setData(int32_t index, int16_t value);
    std::span<const int16_t> data(int length) const {
        return {dataBuffer_.data(), static_cast<size_t>(length)};
    }

    // "Scale", "Ymax", "ChartType", "ChartDir"; the scale is rebuilt afterwards.
    void exchange(automation::PropExchange& exchange);

  private:
    void rebuildScale() { buildColorScale(colorTable_, scalingMethod_, colorDepth_); }

    int16_t scalingMethod_ = nbRGB;
    int16_t chartDirection_ = 0;
    int16_t chartType_ = 0;
    int16_t colorDepth_ = kDefaultColorDepth;
    ColorTable colorTable_{};
    std::array<int16_t, kDataBufferSize> dataBuffer_{};
};

}  // namespace nimbrel

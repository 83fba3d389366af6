#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "automation/stored_state.h"
#include "raster/bitmap.h"
#include "raster/painter.h"

namespace corvane {

inline constexpr int kChannels = 16;
inline constexpr int32_t kMinHalfRange = 16;
inline constexpr int32_t kMaxHalfRange = 262144;
inline constexpr int16_t kMaxPenSize = 15;
inline constexpr int16_t kMinStep = -20;
inline constexpr raster::Color kBackColor = 0xFFFFFF;

// The pens and brushes the chart draws with, made from the colours in advance.
struct Pens {
    std::array<raster::Pen, kChannels> trace{};
    std::array<raster::Pen, kChannels> wideTrace{};
    std::array<raster::Pen, kChannels> dimTrace{};
    raster::Pen grid;
    raster::Pen erase;
    raster::Pen back;
    raster::Pen aux;
    raster::Brush backBrush;
    raster::Brush whiteBrush;
};

// Everything one chart knows, apart from its drawing surfaces.
struct ChartState {
    ChartState();

    // Geometry: never below 2 x 2; the centre line is row halfHeight.
    int width = 2;
    int height = 2;
    int halfHeight = 1;

    // Appearance.
    raster::Color pGrid = 0xC0C0C0;
    raster::Color pEraseBar = 0x800000;
    raster::Color pText = 0xC0C0C0;
    std::array<raster::Color, kChannels> pLine{};
    int16_t penSize = 1;
    int16_t gridSpacingX = 20;
    int16_t gridSpacingY = 20;
    bool solidBaseLine = true;
    bool showLegend = true;
    bool baseLineLegend = false;
    bool showEraseBar = true;
    std::string chartText;
    int16_t captionX = 0;
    int16_t captionY = 0;
    int16_t auxX = 0;
    int16_t auxY = 0;

    // What is plotted and how.
    int16_t activeChannel = 0;
    int16_t channel = -1;
    int32_t channelMask = -1;
    int16_t digitalMask = 0;
    bool groupSetting = true;
    bool lock = false;
    bool markWdqEvent = false;
    bool scrollMode = true;
    bool sumWaveforms = false;
    bool doubleActiveTrace = false;
    int16_t persist = 0;

    // Channel ranges; the plotting reads only halfRange and center.
    std::array<int32_t, kChannels> ymin{};
    std::array<int32_t, kChannels> ymax{};
    std::array<int32_t, kChannels> halfRange{};
    std::array<int32_t, kChannels> center{};
    std::array<int32_t, kChannels> baseLine{};
    std::array<int32_t, kChannels> lastY{};

    // Decimation and plotting position.
    int16_t step = 1;
    int16_t stepCount = 1;
    int16_t phase = 1;
    int scopePos = 0;
    bool noPrevPoint = true;

    // Mouse.
    bool dragging = false;
    int32_t dragStartY = 0;
    raster::Point mousePos;

    Pens pens;

    void setGeometry(int newWidth, int newHeight);

    // halfRange and center of channel i from its ymin and ymax.
    void recomputeChannel(int i);
    void recomputeHalfRange(int i);
    void recomputeCenter(int i);
    // ymax and ymin of channel i from its center and halfRange.
    void rangeFromCenter(int i);
    // The range limits, applied to the active channel or, with groupSetting, to all channels.
    void applyRangeLimits();
    // Channel indexes of the mouse operations: all sixteen with groupSetting, else the active one.
    int firstAffected() const;
    int lastAffected() const;

    // Step assignment: positive sets the decimation, negative the repetition, zero is ignored.
    void assignStep(int16_t value);

    void rebuildPens();

    // The stored items after the framework part, in their fixed order, with the corrections
    // that follow a load.
    void exchange(automation::PropExchange& exchange);

  private:
    void limitRange(int i);
    void correctAfterLoad();
};

// Lightens each colour component by 64, saturating at 255.
raster::Color dimmed(raster::Color color);
// A 64-bit intermediate brought back into the int32 range.
int32_t saturate32(int64_t value);

}  // namespace corvane

/*
 * Keeps the derived parts of a chart's settings in step with the settings themselves. Each channel
 * has its range in two forms, end points and centre with half range, and after one form changes
 * the matching recompute must run, or the other goes stale. Pens are likewise copies of the
 * colours and the pen width, so a change of either shows only after they are rebuilt. Loading
 * stored settings ends with both: ranges and decimation are derived anew first, then the pens.
 */
#include "state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace corvane {

namespace {

constexpr std::array<raster::Color, kChannels> kDefaultLineColors = {
    0xFF0000, 0x008080, 0x000080, 0x0000FF, 0x008000, 0x00FFFF, 0x00FF00, 0x800000,
    0x800080, 0x808000, 0x808080, 0x202020, 0xFF00FF, 0xFFFF00, 0x404040, 0xC0C0C0};

// These ends give a half range of exactly 32768 around centre 0; with 32767 as the upper end the
// division would yield 32767.
constexpr int32_t kDefaultYmin = -32768;
constexpr int32_t kDefaultYmax = 32768;

}  // namespace

int32_t saturate32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A component of 191 still fits after adding 64 (255); from 192 on it is set to 255, so no carry
// reaches the next component. For example, 0x800000 becomes 0xC04040.
raster::Color dimmed(raster::Color color) {
    raster::Color result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const raster::Color c = (color >> shift) & 0xFF;
        result |= (c < 192 ? c + 64 : 255) << shift;
    }
    return result;
}

ChartState::ChartState() {
    pLine = kDefaultLineColors;
    ymin.fill(kDefaultYmin);
    ymax.fill(kDefaultYmax);
    for (int i = 0; i < kChannels; ++i) {
        recomputeChannel(i);
    }
    rebuildPens();
}

// The minimum of 2 keeps halfHeight at 1 or more.
void ChartState::setGeometry(int newWidth, int newHeight) {
    width = std::max(newWidth, 2);
    height = std::max(newHeight, 2);
    halfHeight = height / 2;
}

// In 64 bits: a stored range may span the whole int32 range, whose difference does not fit.
void ChartState::recomputeChannel(int i) {
    recomputeHalfRange(i);
    recomputeCenter(i);
}

// Negative when ymax lies below ymin, so the sign carries an inverted range. Division drops the
// odd unit: 0..5 gives half range 2 and centre 2, which rangeFromCenter turns into 0..4.
void ChartState::recomputeHalfRange(int i) {
    halfRange[i] = saturate32((int64_t{ymax[i]} - ymin[i]) / 2);
}

void ChartState::recomputeCenter(int i) {
    center[i] = saturate32((int64_t{ymax[i]} + ymin[i]) / 2);
}

void ChartState::rangeFromCenter(int i) {
    ymax[i] = saturate32(int64_t{center[i]} + halfRange[i]);
    ymin[i] = saturate32(int64_t{center[i]} - halfRange[i]);
}

// The sign survives the limiting, and zero counts as positive. With centre 100, a half range of 5
// becomes 16 and the ends 84 and 116. A half range within the limits returns early, leaving ymin
// and ymax as they were.
void ChartState::limitRange(int i) {
    // Widened first because the magnitude of the lowest int32 does not fit in an int32.
    const int64_t magnitude = std::llabs(int64_t{halfRange[i]});
    const bool negative = halfRange[i] < 0;
    if (magnitude < kMinHalfRange) {
        halfRange[i] = negative ? -kMinHalfRange : kMinHalfRange;
    } else if (magnitude > kMaxHalfRange) {
        halfRange[i] = negative ? -kMaxHalfRange : kMaxHalfRange;
    } else {
        return;
    }
    rangeFromCenter(i);
}

void ChartState::applyRangeLimits() {
    for (int i = firstAffected(); i <= lastAffected(); ++i) {
        limitRange(i);
    }
}

int ChartState::firstAffected() const {
    return groupSetting ? 0 : activeChannel;
}

int ChartState::lastAffected() const {
    return groupSetting ? kChannels - 1 : activeChannel;
}

// A value of 5 sets all three fields to 5; -30 gives step -20 with stepCount and phase 1, so a
// repetition never decimates as well.
void ChartState::assignStep(int16_t value) {
    if (value > 0) {
        step = stepCount = phase = value;
    } else if (value < 0) {
        step = std::max(value, kMinStep);
        stepCount = 1;
        phase = 1;
    }
}

void ChartState::rebuildPens() {
    for (int i = 0; i < kChannels; ++i) {
        pens.trace[i] = {pLine[i], penSize};
        pens.wideTrace[i] = {pLine[i], 2 * penSize};
        pens.dimTrace[i] = {dimmed(pLine[i]), penSize};
    }
    pens.grid = {pGrid, 1};
    pens.erase = {pEraseBar, 1};
    pens.back = {kBackColor, 1};
    pens.aux = {0x0000FF, 1};
    pens.backBrush = {kBackColor};
    pens.whiteBrush = {0xFFFFFF};
}

void ChartState::exchange(automation::PropExchange& ex) {
    ex.exchangeBool("GroupAction", groupSetting, true);
    for (int i = 0; i < kChannels; ++i) {
        // All sixteen channels use the same two item names, so only the order of the calls tells
        // them apart.
        ex.exchangeLong("Ymin", ymin[i], kDefaultYmin);
        ex.exchangeLong("Ymax", ymax[i], kDefaultYmax);
    }
    ex.exchangeULong("PGRIDCOLOR", pGrid, 0xC0C0C0);
    ex.exchangeULong("ERASECOLOR", pEraseBar, 0x800000);
    ex.exchangeULong("PANNOTATION", pText, 0xC0C0C0);
    for (int i = 0; i < kChannels; ++i) {
        // Exactly fits "PLINE16" and its terminator.
        char name[8];
        std::snprintf(name, sizeof name, "PLINE%02d", i + 1);
        ex.exchangeULong(name, pLine[i], kDefaultLineColors[i]);
    }
    ex.exchangeShort("Channel", channel, -1);
    ex.exchangeShort("CaptionX", captionX, 0);
    ex.exchangeShort("CaptionY", captionY, 0);
    ex.exchangeShort("Step", stepCount, 1);
    ex.exchangeShort("Step", step, 1);
    ex.exchangeShort("GridSpacingX", gridSpacingX, 20);
    ex.exchangeShort("GridSpacingY", gridSpacingY, 20);
    ex.exchangeShort("PenSize", penSize, 1);
    ex.exchangeBool("Lock", lock, false);
    ex.exchangeBool("ShowEraseBar", showEraseBar, true);
    ex.exchangeBool("SolidBaseLine", solidBaseLine, true);
    ex.exchangeBool("ScrollMode", scrollMode, true);
    ex.exchangeBool("MarkWdqEvent", markWdqEvent, false);
    ex.exchangeShort("DigitalMask", digitalMask, 0);
    ex.exchangeBool("ShowLegend", showLegend, true);
    ex.exchangeBool("BaseLineLegend", baseLineLegend, false);

    if (ex.isLoading()) {
        correctAfterLoad();
    }
    // Must follow the load corrections, since the pens copy the clamped penSize.
    rebuildPens();
    scopePos = 0;
}

void ChartState::correctAfterLoad() {
    for (int i = 0; i < kChannels; ++i) {
        recomputeChannel(i);
    }
    if (stepCount < 1) {
        stepCount = 1;
        phase = 1;
    } else {
        // The phase is not stored, so it restarts at the full count, as after a positive
        // assignment.
        phase = stepCount;
    }
    dragging = false;
    // A store not written by this control may hold what an assignment refuses: a pen width
    // outside 1..15 has no pen, and a repetition beyond 20 would multiply every block.
    penSize = std::clamp<int16_t>(penSize, 1, kMaxPenSize);
    step = std::max(step, kMinStep);
}

}  // namespace corvane

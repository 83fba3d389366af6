#include "logging/heatmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "raster/color_scale.h"
#include "raster/painter.h"

namespace velmora::logging {

namespace {

constexpr int kMaxColumns = 4000;
constexpr int kMinWidth = 256;
constexpr int kMinHeight = 64;
constexpr int kColorDepth = 64;
constexpr raster::Color kBackground = 0x202020;
constexpr raster::Color kInk = 0xE0E0E0;
constexpr raster::Color kNoLevel = 0x000000;
// The advance of the painter's monospace font at its 13-pixel size, rounded up, and its height.
constexpr int kCharWidth = 8;
constexpr int kTextHeight = 13;

// The levels of each time line, by column; NaN where no row reaches.
struct Grid {
    double lowHz = 0;
    double columnHz = 0;
    int columns = 0;
    std::vector<std::string> times;
    std::vector<std::vector<double>> cells;
};

Grid gridOf(const std::vector<PowerRow>& rows) {
    Grid grid;
    double highHz = -std::numeric_limits<double>::infinity();
    grid.lowHz = std::numeric_limits<double>::infinity();
    double step = std::numeric_limits<double>::infinity();
    for (const PowerRow& row : rows) {
        grid.lowHz = std::min(grid.lowHz, row.lowHz);
        highHz = std::max(highHz, row.highHz);
        step = std::min(step, row.stepHz);
    }
    grid.columns = static_cast<int>(std::min<double>(
        kMaxColumns, std::max(1.0, std::ceil((highHz - grid.lowHz) / step - 1e-9))));
    grid.columnHz = (highHz - grid.lowHz) / grid.columns;

    const size_t perLine = passesPerHeatmapLine(countPasses(rows));
    size_t pass = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PowerRow& row = rows[i];
        if (i > 0 && startsPass(rows[i - 1], row))
            ++pass;
        if (pass / perLine == grid.cells.size()) {
            grid.times.push_back(row.time);
            grid.cells.emplace_back(grid.columns, std::nan(""));
        }
        std::vector<double>& cells = grid.cells.back();
        for (size_t k = 0; k < row.levels.size(); ++k) {
            const double level = row.levels[k];
            if (std::isnan(level))
                continue;
            const double hz = row.lowHz + static_cast<double>(k) * row.stepHz;
            const double place = std::floor((hz - grid.lowHz) / grid.columnHz + 1e-9);
            const int column = place >= grid.columns ? grid.columns - 1
                               : place > 0           ? static_cast<int>(place)
                                                     : 0;
            // A cell of several rows or passes keeps the highest level, as the chart keeps a
            // point's highest bin.
            double& cell = cells[column];
            cell = std::isnan(cell) ? level : std::max(cell, level);
        }
    }
    return grid;
}

// A step of 1, 2 or 5 times a power of ten, at least `least`.
double niceStep(double least) {
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= least)
            return factor * power;
    }
    return 10 * power;
}

std::string frequencyLabel(double hz, double step) {
    const int decimals = std::clamp(static_cast<int>(std::ceil(6 - std::log10(step))), 0, 6);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f MHz", decimals, hz / 1e6);
    return text;
}

}  // namespace

bool startsPass(const PowerRow& previous, const PowerRow& row) {
    return !(row.lowHz > previous.lowHz);
}

size_t countPasses(const std::vector<PowerRow>& rows) {
    size_t passes = rows.empty() ? 0 : 1;
    for (size_t i = 1; i < rows.size(); ++i)
        passes += startsPass(rows[i - 1], rows[i]) ? 1 : 0;
    return passes;
}

size_t passesPerHeatmapLine(size_t passes) {
    return std::max<size_t>(1, (passes + kHeatmapMaxLines - 1) / kHeatmapMaxLines);
}

bool hasLevels(const std::vector<PowerRow>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const PowerRow& row) {
        return std::any_of(row.levels.begin(), row.levels.end(),
                           [](double level) { return !std::isnan(level); });
    });
}

namespace {

// The colour of a level on the scale from `lowest` over `range` dB.
int colorIndex(double level, double lowest, double range) {
    const double place = (level - lowest) / range * kColorDepth;
    // Compared before the conversion, which a level far beyond the scale would overflow.
    return place >= kColorDepth - 1 ? kColorDepth - 1 : place > 0 ? static_cast<int>(place) : 0;
}

std::string levelLabel(double db, double step) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", step < 1 ? 1 : 0, db);
    return text;
}

int textWidth(const std::string& text) {
    return kCharWidth * static_cast<int>(text.size());
}

// Calls draw(value, x) for the round values, `step` apart, from `lowest` over `range`, placed
// on `width` pixels. Counted in steps, not by adding them up: far from zero (levels of 1e16, a
// frequency of 1e20 Hz) a step added to the value may not change it. Ticks that the value's
// precision cannot tell apart fall on one place.
template <typename Draw>
void forEachTick(double lowest, double range, double step, int width, Draw draw) {
    if (!(step > 0) || !std::isfinite(range) || !std::isfinite(lowest))
        return;
    const double first = std::ceil(lowest / step) * step;
    const double offset = std::clamp(first - lowest, 0.0, step);
    for (int i = 0; offset + i * step <= range * (1 + 1e-12) && i <= width; ++i) {
        const double place = (offset + i * step) / range * width;
        draw(first + i * step, static_cast<int>(std::lround(std::clamp(place, 0.0, 1.0 * width))));
    }
}

// Under the cells from `left` over `width` pixels: the scale's colours from the lowest level to
// the highest, ticks at round dB values at least 60 pixels apart, and their labels.
void drawLegend(raster::Painter& painter, const raster::ColorTable& colors, int left, int top,
                int width, double lowest, double range, int pictureWidth) {
    for (int x = 0; x < width; ++x) {
        const double level = lowest + (x + 0.5) / width * range;
        painter.fillRect({left + x, top, left + x + 1, top + kHeatmapLegendHeight},
                         colors[colorIndex(level, lowest, range)]);
    }
    painter.text(4, top - 2, "dB", kInk);
    const double step = niceStep(60 * range / width);
    const int below = top + kHeatmapLegendHeight;
    forEachTick(lowest, range, step, width, [&](double db, int x) {
        painter.fillRect({left + x, below, left + x + 1, below + 4}, kInk);
        const std::string label = levelLabel(db, step);
        const int labelLeft =
            std::clamp(left + x - textWidth(label) / 2, 0, pictureWidth - textWidth(label));
        painter.text(labelLeft, below + 5, label, kInk);
    });
}

raster::Bitmap noLevelsPicture() {
    raster::Bitmap picture(kHeatmapLeft + kMinWidth + kHeatmapRight,
                           kHeatmapTop + kMinHeight + kHeatmapBottom, kBackground);
    raster::Painter painter(picture);
    painter.text(kHeatmapLeft, kHeatmapTop + kMinHeight / 2 - 8, kHeatmapNoLevels, kInk);
    return picture;
}

}  // namespace

raster::Bitmap renderHeatmap(const std::vector<PowerRow>& rows) {
    if (!hasLevels(rows))
        return noLevelsPicture();
    const Grid grid = gridOf(rows);
    const int lines = static_cast<int>(grid.cells.size());
    const int cellWidth = std::max(1, (kMinWidth + grid.columns - 1) / grid.columns);
    const int cellHeight = std::max(1, (kMinHeight + lines - 1) / lines);
    const int width = grid.columns * cellWidth;
    const int height = lines * cellHeight;
    raster::Bitmap picture(kHeatmapLeft + width + kHeatmapRight,
                           kHeatmapTop + height + kHeatmapBottom, kBackground);

    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    for (const auto& cells : grid.cells) {
        for (double level : cells) {
            if (!std::isnan(level)) {
                lowest = std::min(lowest, level);
                highest = std::max(highest, level);
            }
        }
    }
    const double range = highest > lowest ? highest - lowest : 1;
    raster::ColorTable colors{};
    raster::buildColorScale(colors, raster::kScaleBGR, kColorDepth);

    raster::Painter painter(picture);
    for (int line = 0; line < lines; ++line) {
        for (int column = 0; column < grid.columns; ++column) {
            const double level = grid.cells[line][column];
            const raster::Color color =
                std::isnan(level) ? kNoLevel : colors[colorIndex(level, lowest, range)];
            painter.fillRect(
                {kHeatmapLeft + column * cellWidth, kHeatmapTop + line * cellHeight,
                 kHeatmapLeft + (column + 1) * cellWidth, kHeatmapTop + (line + 1) * cellHeight},
                color);
        }
    }

    // Frequency ticks at least 100 pixels apart, labelled in MHz.
    const double hzPerPixel = grid.columnHz / cellWidth;
    const double step = niceStep(100 * hzPerPixel);
    forEachTick(grid.lowHz, width * hzPerPixel, step, width, [&](double hz, int offset) {
        const int x = kHeatmapLeft + offset;
        painter.fillRect({x, kHeatmapTop - 5, x + 1, kHeatmapTop}, kInk);
        const std::string label = frequencyLabel(hz, step);
        if (x + 2 + textWidth(label) <= picture.width())
            painter.text(x + 2, 2, label, kInk);
    });
    // Times at least 20 pixels apart, none reaching into the legend below the cells.
    const int every = std::max(1, (20 + cellHeight - 1) / cellHeight);
    for (int line = 0; line < lines && line * cellHeight + kTextHeight <= height; line += every)
        painter.text(4, kHeatmapTop + line * cellHeight, grid.times[line], kInk);

    drawLegend(painter, colors, kHeatmapLeft, kHeatmapTop + height + kHeatmapLegendGap, width,
               lowest, range, picture.width());
    return picture;
}

}  // namespace velmora::logging

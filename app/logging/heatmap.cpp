#include "logging/heatmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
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

    std::map<std::string, size_t> lineOf;
    for (const PowerRow& row : rows) {
        const std::string stamp = row.date + " " + row.time;
        auto [it, added] = lineOf.emplace(stamp, grid.cells.size());
        if (added) {
            grid.times.push_back(row.time);
            grid.cells.emplace_back(grid.columns, std::nan(""));
        }
        std::vector<double>& cells = grid.cells[it->second];
        for (size_t i = 0; i < row.levels.size(); ++i) {
            const double level = row.levels[i];
            if (std::isnan(level))
                continue;
            const double hz = row.lowHz + static_cast<double>(i) * row.stepHz;
            const int column =
                std::clamp(static_cast<int>(std::floor((hz - grid.lowHz) / grid.columnHz + 1e-9)),
                           0, grid.columns - 1);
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

bool hasLevels(const std::vector<PowerRow>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const PowerRow& row) {
        return std::any_of(row.levels.begin(), row.levels.end(),
                           [](double level) { return !std::isnan(level); });
    });
}

namespace {

// The colour of a level on the scale from `lowest` over `range` dB.
int colorIndex(double level, double lowest, double range) {
    return std::clamp(static_cast<int>((level - lowest) / range * kColorDepth), 0, kColorDepth - 1);
}

std::string levelLabel(double db, double step) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", step < 1 ? 1 : 0, db);
    return text;
}

int textWidth(const std::string& text) {
    return kCharWidth * static_cast<int>(text.size());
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
    for (double db = std::ceil(lowest / step) * step; db <= lowest + range + 1e-9; db += step) {
        const int x = left + static_cast<int>(std::lround((db - lowest) / range * width));
        painter.fillRect({x, below, x + 1, below + 4}, kInk);
        const std::string label = levelLabel(db, step);
        const int labelLeft =
            std::clamp(x - textWidth(label) / 2, 0, pictureWidth - textWidth(label));
        painter.text(labelLeft, below + 5, label, kInk);
    }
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
    for (double hz = std::ceil(grid.lowHz / step) * step; hz <= grid.lowHz + width * hzPerPixel;
         hz += step) {
        const int x = kHeatmapLeft + static_cast<int>(std::lround((hz - grid.lowHz) / hzPerPixel));
        painter.fillRect({x, kHeatmapTop - 5, x + 1, kHeatmapTop}, kInk);
        const std::string label = frequencyLabel(hz, step);
        if (x + 2 + textWidth(label) <= picture.width())
            painter.text(x + 2, 2, label, kInk);
    }
    // Times at least 20 pixels apart, none reaching into the legend below the cells.
    const int every = std::max(1, (20 + cellHeight - 1) / cellHeight);
    for (int line = 0; line < lines && line * cellHeight + kTextHeight <= height; line += every)
        painter.text(4, kHeatmapTop + line * cellHeight, grid.times[line], kInk);

    drawLegend(painter, colors, kHeatmapLeft, kHeatmapTop + height + kHeatmapLegendGap, width,
               lowest, range, picture.width());
    return picture;
}

}  // namespace velmora::logging

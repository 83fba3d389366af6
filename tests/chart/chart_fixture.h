/*
 * Gives each test one chart on a fake site, with helpers to write properties, send samples and
 * read pixels back. Input goes through put, putAt and plot, and results come from the composed
 * window or from a single layer. rowsOf and columnsOf turn a bitmap into positions that a test can
 * compare. The fixture is built anew for each test, so settings do not carry over.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "automation/variant.h"
#include "chart/corvane_ctrl.h"
#include "chart/dispids.h"
#include "fake_site.h"

namespace charttest {

namespace dispid = corvane::dispid;
using automation::Variant;

// Colours are 0xBBGGRR: blue is in the high byte and red in the low one.
inline constexpr raster::Color kWhite = 0xFFFFFF;
inline constexpr raster::Color kBlue = 0xFF0000;  // PLine(0)
inline constexpr raster::Color kGrey = 0xC0C0C0;  // the default grid
inline constexpr raster::Color kRed = 0x0000FF;   // the auxiliary cross-hair
inline constexpr raster::Color kNavy = 0x800000;  // the default erase bar

// One chart on a fake site, driven by DISPID as a host drives it.
class ChartTest : public ::testing::Test {
  protected:
    // Attaching comes first, so that the site knows its chart before a test resizes it or reads
    // its window.
    ChartTest() { site.attach(&chart); }

    void show(int width, int height) { site.resize(width, height); }

    void put(automation::DispId id, const Variant& value) { chart.put(id, value); }
    void putAt(automation::DispId id, int index, const Variant& value) {
        chart.putIndexed(id, Variant::fromI2(static_cast<int16_t>(index)), value);
    }
    Variant get(automation::DispId id) { return chart.get(id); }
    Variant getAt(automation::DispId id, int index) {
        return chart.get(id, {Variant::fromI2(static_cast<int16_t>(index))});
    }

    // Channel 0 maps v to row halfHeight - v * halfHeight / halfRange; these set a range
    // symmetric about 0.
    void setRange(int channel, int32_t halfRange) {
        // With halfRange 100 and halfHeight 20, the value 50 falls on row 20 - 50 * 20 / 100 = 10.
        putAt(dispid::kYmax, channel, Variant::fromI4(halfRange));
        putAt(dispid::kYmin, channel, Variant::fromI4(-halfRange));
    }

    static Variant array1d(const std::vector<int16_t>& samples) {
        return Variant::fromArray(automation::SafeArray::ofI2(samples.data(), samples.size()));
    }
    // Frames of `channels` samples each, in frame order.
    static Variant array2d(int channels, const std::vector<int16_t>& samples) {
        // The frame count is a whole-number division: 6 samples in 3 channels give 2 frames. The
        // sample count must be a multiple of channels, or the copy below would not fit the array.
        automation::SafeArray array(
            automation::VarType::I2,
            {{channels, 0}, {static_cast<int32_t>(samples.size()) / channels, 0}});
        std::copy(samples.begin(), samples.end(), array.i2());
        return Variant::fromArray(std::move(array));
    }
    void plot(const std::vector<int16_t>& samples) {
        chart.call(dispid::kChart, {array1d(samples)});
    }

    // This is a reference to the site's bitmap, so a test that compares before and after must copy
    // it first.
    const raster::Bitmap& window() { return site.window(); }
    const raster::Bitmap& traceLayer() const { return chart.view().traceLayer(); }
    const raster::Bitmap& overlayLayer() const { return chart.view().overlayLayer(); }
    const corvane::ChartState& state() const { return chart.state(); }

    // Rows of one column that hold the colour.
    static std::vector<int> rowsOf(const raster::Bitmap& bitmap, int column, raster::Color color) {
        // Rows are added from the top down, so the list is ascending, and it is empty when the
        // colour is absent.
        std::vector<int> rows;
        for (int y = 0; y < bitmap.height(); ++y) {
            if (bitmap.pixel(column, y) == color) {
                rows.push_back(y);
            }
        }
        return rows;
    }
    static std::vector<int> columnsOf(const raster::Bitmap& bitmap, int row, raster::Color color) {
        std::vector<int> columns;
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.pixel(x, row) == color) {
                columns.push_back(x);
            }
        }
        return columns;
    }
    static bool contains(const std::vector<int>& values, int value) {
        return std::find(values.begin(), values.end(), value) != values.end();
    }
    static bool samepixels(const raster::Bitmap& a, const raster::Bitmap& b) {
        // Sizes are compared first, so std::equal never reads beyond the smaller bitmap.
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.data(), a.data() + static_cast<size_t>(a.width()) * a.height(),
                          b.data());
    }

    // The site is declared before the chart because members are built in this order and the
    // chart's constructor takes the site. The chart is also destroyed first, while its site still
    // exists.
    testsupport::FakeSite site;
    corvane::CorvaneCtrl chart{site};
};

}  // namespace charttest

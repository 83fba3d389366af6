#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_site.h"
#include "nimbrel_control.h"
#include "nimbrel_dispids.h"

namespace nimbrel::testing {

using automation::Variant;

inline Variant lineOf(const std::vector<int16_t>& values) {
    return Variant::fromArray(automation::SafeArray::ofI2(values.data(), values.size()));
}

inline raster::Color rgb(int red, int green, int blue) {
    return static_cast<raster::Color>(red | green << 8 | blue << 16);
}

// A waterfall on a fake site. With greyLevels() level k shows grey 32 k, so a picture reads
// back as digits of levels.
class WaterfallTest : public ::testing::Test {
  protected:
    void open(int width, int height) {
        site.attach(&control);
        site.resize(width, height);
    }

    // The stored state of the analyzer's main window: blue-green-red scale of 64 levels, flat,
    // top to bottom.
    static automation::PropertyBag programsBag() {
        automation::PropertyBag bag;
        bag.write("Scale", Variant::fromI2(1));
        bag.write("Ymax", Variant::fromI2(64));
        bag.write("ChartType", Variant::fromI2(0));
        bag.write("ChartDir", Variant::fromI2(3));
        return bag;
    }

    // A left-button press, release or a move while it is held.
    void mouse(automation::MouseAction action, int x, int y) {
        using automation::MouseAction;
        const unsigned button =
            action == MouseAction::Move ? automation::NoButton : automation::LeftButton;
        const unsigned held =
            action == MouseAction::Release ? automation::NoButton : automation::LeftButton;
        control.onMouse({action, button, held, automation::NoModifier, x, y});
    }

    void put(automation::DispId id, int value) { control.put(id, Variant::fromI4(value)); }
    int16_t getI2(automation::DispId id) { return control.get(id).i2(); }

    void greyLevels() {
        put(dispid::kScalingMethod, nbBW);
        put(dispid::kColorDepth, 8);
    }
    static int16_t valueOfLevel(int level) { return static_cast<int16_t>(level * 4096); }
    void chartLevels(const std::vector<int>& levels) {
        std::vector<int16_t> values;
        for (int level : levels)
            values.push_back(valueOfLevel(level));
        control.call(dispid::kChart, {lineOf(values)});
    }

    // Rows of digits, one per pixel: the grey level, or '?' for any other colour.
    static std::vector<std::string> levels(const raster::Bitmap& bitmap) {
        std::vector<std::string> rows;
        for (int y = 0; y < bitmap.height(); ++y) {
            std::string row;
            for (int x = 0; x < bitmap.width(); ++x) {
                const raster::Color c = bitmap.pixel(x, y);
                const int grey = c & 0xFF;
                const bool isLevel = c == rgb(grey, grey, grey) && grey % 32 == 0;
                row += isLevel ? static_cast<char>('0' + grey / 32) : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> windowLevels() { return levels(site.window()); }

    testsupport::FakeSite site;
    NimbrelControl control{site};
};

}  // namespace nimbrel::testing

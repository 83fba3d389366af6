/*
 * Provides the stored property bag of the chart and a routine that brings a control into the state
 * the analyzer gives it at start-up. The bag is loaded first, its extent then sizes the site, and
 * the assignments follow on a chart that already has its width. Some of them replace stored
 * values, so the final state is that of the assignments and not of the bag alone.
 */
#pragma once

#include <cstdint>

#include "automation/control.h"
#include "automation/stored_state.h"
#include "automation/variant.h"
#include "chart/dispids.h"

namespace charttest {

// The chart as the analyzer's main window stores it (512 x 261 pixels); channel colours and
// ranges stay at their defaults.
inline automation::PropertyBag programConfiguration() {
    using automation::Variant;
    automation::PropertyBag bag;
    bag.write("_Version", Variant::fromI4(static_cast<int32_t>(automation::kStoredStateVersion)));
    // Extents are in hundredths of a millimetre. At 96 pixels per inch 512 pixels are 512 * 2540 /
    // 96 = 13546.7, rounded to 13547, and 261 pixels likewise give 6906.
    bag.write("_ExtentX", Variant::fromI4(13547));
    bag.write("_ExtentY", Variant::fromI4(6906));
    bag.write("_StockProps", Variant::fromI4(0));
    bag.write("GroupAction", Variant::fromBool(false));
    bag.write("PGRIDCOLOR", Variant::fromI4(0xC0C0C0));
    bag.write("ERASECOLOR", Variant::fromI4(0x800000));
    bag.write("PANNOTATION", Variant::fromI4(0xFFFFFF));
    bag.write("Channel", Variant::fromI2(0));
    bag.write("Step", Variant::fromI2(1));
    // A negative spacing counts hundredths of a pixel: -2130 is 21.30 pixels, so the vertical
    // lines fall on the truncated multiples 21, 42, 63, 85 and so on.
    bag.write("GridSpacingX", Variant::fromI2(-2130));
    bag.write("GridSpacingY", Variant::fromI2(-2580));
    bag.write("PenSize", Variant::fromI2(1));
    bag.write("Lock", Variant::fromBool(false));
    bag.write("ShowEraseBar", Variant::fromBool(false));
    bag.write("SolidBaseLine", Variant::fromBool(true));
    bag.write("ScrollMode", Variant::fromBool(false));
    bag.write("MarkWdqEvent", Variant::fromBool(false));
    bag.write("DigitalMask", Variant::fromI2(0));
    bag.write("ShowLegend", Variant::fromBool(false));
    bag.write("BaseLineLegend", Variant::fromBool(false));
    return bag;
}

// Loads the configuration, sizes the chart from its extent and makes the assignments the
// analyzer makes at start-up: levels 0 .. 32767 on channels 0 to 2, scroll mode, the reference
// channel 1 in channel 6's colour and the live channel 2 in channel 0's.
template <typename Site>
void setUpAsTheProgramDoes(automation::Control& chart, Site& site) {
    namespace dispid = corvane::dispid;
    using automation::Variant;
    // The extent is dereferenced unchecked, which relies on the bag holding both _ExtentX and
    // _ExtentY.
    const auto extent = automation::loadBag(chart, programConfiguration());
    const auto [width, height] = automation::pixelsFromExtent(*extent);
    site.resize(width, height);

    chart.put(dispid::kPText, Variant::fromI4(0xFFFFFF));
    for (int16_t channel = 0; channel < 3; ++channel) {
        chart.putIndexed(dispid::kYmin, Variant::fromI2(channel), Variant::fromI4(0));
        chart.putIndexed(dispid::kYmax, Variant::fromI2(channel), Variant::fromI4(32767));
    }
    chart.put(dispid::kXmax, Variant::fromI4(512));
    chart.put(dispid::kGridSpacingX, Variant::fromI2(-2130));
    chart.put(dispid::kSumWaveforms, Variant::fromBool(false));
    chart.put(dispid::kBaseLineLegend, Variant::fromBool(false));
    chart.put(dispid::kShowLegend, Variant::fromBool(false));
    chart.put(dispid::kShowEraseBar, Variant::fromBool(false));
    // The bag stores true here and false for ScrollMode; this call and the one for ScrollMode
    // below reverse both.
    chart.put(dispid::kSolidBaseLine, Variant::fromBool(false));
    chart.put(dispid::kLock, Variant::fromBool(false));
    chart.put(dispid::kDoubleActiveTrace, Variant::fromBool(false));
    chart.put(dispid::kScrollMode, Variant::fromBool(true));
    chart.putIndexed(dispid::kPLine, Variant::fromI2(1),
                     chart.get(dispid::kPLine, {Variant::fromI2(6)}));
    chart.putIndexed(dispid::kPLine, Variant::fromI2(2),
                     chart.get(dispid::kPLine, {Variant::fromI2(0)}));
}

}  // namespace charttest

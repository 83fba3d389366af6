#include <algorithm>
#include <cmath>

#include "automation/variant.h"
#include "core/control_ids.h"
#include "core/control_names.h"
#include "display/chart_columns.h"
#include "display/display.h"

namespace velmora {

using automation::SafeArray;
using automation::Variant;

// A trace read from a file is shown by the reference display's handler, which its reader runs
// once the run has stopped; the holds do not compare it with the traces before it.
void Display::traceMade(const Trace& trace) {
    if (trace.kind == TraceKind::SweepEnd)
        return;
    st.Shown = trace;
    if (trace.kind != TraceKind::Loaded)
        st.Shown.attenuationDb = st.attenuationDb;
    if (trace.kind == TraceKind::Loaded) {
        restartHolds();
        return;
    }
    showOnChart();
}

void Display::redrawUnlessRunning() {
    if (st.RunFlag == 0)
        showOnChart();
}

void Display::showOnChart() {
    traceArrived();
    // The normalised view: live minus the reference alone, 0 dB across the middle.
    if (const std::optional<Trace> difference = differenceShown()) {
        writeChart(0, std::nullopt, SafeArray::ofI2(difference->levels.data(), 512));
        return;
    }
    if (holdsShown()) {
        showWithHolds();
        return;
    }
    if (panel_.value(names::Check3) == 1) {
        // Channel 1 the reference, channel 2 the live trace, the channel index fastest.
        SafeArray traces(automation::VarType::I2, {{3, 0}, {512, 0}});
        int16_t* values = traces.i2();
        std::fill_n(values, 3 * 512, int16_t{0});
        for (int i = 0; i < 512; ++i) {
            values[i * 3 + 1] = reference_[i];
            values[i * 3 + 2] = st.Shown.levels[i];
        }
        writeChart(-1, 6, std::move(traces));
    } else {
        writeChart(0, std::nullopt, SafeArray::ofI2(st.Shown.levels.data(), 512));
    }
}

// The one writer of the chart's traces: the channel (-1 for all channels of a 2-D array), the
// channels shown, the data.
void Display::writeChart(int16_t channel, std::optional<int32_t> mask, SafeArray data) {
    automation::Dispatch& chart = *ctx_.controls.Corvane1;
    chart.put(dispid::chart::Channel, Variant::fromI2(channel));
    if (mask)
        chart.put(dispid::chart::ChannelMask, Variant::fromI4(*mask));
    // A chart wider than the trace shows every point over the columns it spans.
    const int width = chart.get(dispid::chart::Xmax).toI4();
    chart.call(dispid::chart::Chart, {Variant::fromArray(spreadOverColumns(data, width))});
}

void Display::chartResized(int width, int height) {
    constexpr int kFirstWidth = 512;
    constexpr int kFirstSpacingX = 2130;  // hundredths of a pixel: 24 columns at the first width
    automation::Dispatch& chart = *ctx_.controls.Corvane1;
    // Five rows above the centre line and five below, from row 1 to the row above the last.
    const int spacingY = (height / 2 - 1) * 20;
    const long spacingX = std::lround(double{kFirstSpacingX} * width / kFirstWidth);
    chart.put(dispid::chart::GridSpacingX,
              Variant::fromI2(static_cast<int16_t>(-std::min<long>(spacingX, 32767))));
    chart.put(dispid::chart::GridSpacingY,
              Variant::fromI2(static_cast<int16_t>(-std::min(spacingY, 32767))));
    if (st.Shown.span != nullptr || st.Shown.bins || st.Shown.kind == TraceKind::Loaded)
        showOnChart();
}

// The reference is the trace shown last; it shows with the next trace while Display is on.
void Display::Command26_Click() {
    reference_ = st.Shown.levels;
    referenceTrace_ = st.Shown;
}

// During a Run the box only changes what the next trace sends; otherwise the chart shows the
// trace again at once, with or without the reference.
void Display::Check3_Click() {
    redrawUnlessRunning();
}

}  // namespace velmora

/*
 * Shows the trace in st.Disp and writes its readouts. ShowTrace sends the levels to the chart,
 * then to the waterfall; peakSearch scans the same array and leaves its result in st.PeakMag and
 * st.PeakBin. The start label must be written first, because the peak and end labels read their
 * base frequency back from its caption.
 */
#include <span>

#include "automation/variant.h"
#include "core/acquisition.h"
#include "core/control_ids.h"
#include "display/display.h"
#include "numtext/numtext.h"

namespace velmora {

using automation::SafeArray;
using automation::Variant;

namespace {

Variant traceVariant(const StateRecord::IntegerArray<511>& disp) {
    return Variant::fromArray(SafeArray::ofI2(disp.data(), disp.size()));
}

}  // namespace

void Acquisition::ShowTrace() {
    showOnChart();
    showOnWaterfall();
}

void Acquisition::showOnChart() {
    Display& display = ctx_.display();
    display.traceArrived();
    // While holds are shown the display draws the chart itself, so the plain drawing below is
    // skipped; the waterfall still gets its line from ShowTrace.
    if (display.holdsShown()) {
        display.showWithHolds();
        return;
    }
    automation::Dispatch& chart = *ctx_.controls.Corvane1;
    if (panel_.value("Check3") == 1) {
        // Only row 2 takes the new trace; the other rows of the shared array go out as they stand.
        for (int i = 0; i <= 511; ++i)
            st.disp3(2, i) = st.Disp[i];
        chart.put(dispid::chart::Channel, Variant::fromI2(-1));
        chart.put(dispid::chart::ChannelMask, Variant::fromI4(6));
        SafeArray disp3(automation::VarType::I2, {{3, 0}, {512, 0}});
        std::copy(st.Disp3.begin(), st.Disp3.end(), disp3.i2());
        chart.call(dispid::chart::Chart, {Variant::fromArray(std::move(disp3))});
    } else {
        chart.put(dispid::chart::Channel, Variant::fromI2(0));
        chart.call(dispid::chart::Chart, {traceVariant(st.Disp)});
    }
}

void Acquisition::showOnWaterfall() {
    ctx_.controls.Nimbrel1->call(dispid::waterfall::Chart, {traceVariant(st.Disp)});
}

void Acquisition::peakSearch() {
    st.PeakMag = 0;
    st.PeakBin = 0;
    for (int i = 0; i <= 511; ++i) {
        st.Mag = st.Disp[i];
        // Strictly greater, so the lowest of equal peaks wins and an all-zero trace leaves bin 0.
        if (st.Mag > st.PeakMag) {
            st.PeakMag = st.Mag;
            st.PeakBin = static_cast<StateRecord::Integer>(i);
        }
    }
}

void Acquisition::writeStartLabel() {
    panel_.setCaptionOf("Label15", panel_.text("Text2"));
}

// The readouts count from the number in the Start label; a label that holds no number (an LO
// text that was not a frequency) counts from 0.
void Acquisition::writePeakLabel(int index, StateRecord::Integer level, int hertzPerIndex) {
    // hertzPerIndex is 1024 times the spacing: index 100 at 48000 gives 4687.5 Hz. The product is
    // formed in int before the division.
    writePeakReadout(static_cast<double>(index * hertzPerIndex) / 1024, level);
}

void Acquisition::writePeakReadout(double offsetHz, StateRecord::Integer level) {
    const double start = numtext::parseNumber(panel_.captionOf("Label15")).value_or(0);
    const float dB = static_cast<float>(level / st.dBscale - 100);
    panel_.setCaptionOf("Label19",
                        numtext::grouped(start + offsetHz) + " Hz " + " " + numtext::decibels(dB));
}

void Acquisition::writeEndLabel(int width) {
    const double start = numtext::parseNumber(panel_.captionOf("Label15")).value_or(0);
    panel_.setCaptionOf("Label7", numtext::grouped(start + width));
}

// Merges in place: upper runs mirrored, so lower[100] is compared with upper[411], and levels of
// 9000 and 3000 leave 3000. Element 512 is not touched.
void Acquisition::ImageMerge(StateRecord::IntegerArray<512>& lower,
                             const StateRecord::IntegerArray<512>& upper) {
    const float top = static_cast<float>(st.dBscale * 100.0);
    for (int i = 0; i <= 511; ++i) {
        if (upper[511 - i] < lower[i])
            lower[i] = upper[511 - i];
        st.dBval = lower[i];
        // The result is held to 0 through 100 dB of the scale, 32767 at 327.67 a dB, which still
        // fits an Integer.
        if (!(top >= static_cast<float>(st.dBval)))
            st.dBval = st.dBscale * 100.0;
        if (!(st.dBval >= 0))
            st.dBval = 0;
        lower[i] = numtext::toInteger(st.dBval);
    }
}

}  // namespace velmora

#include <algorithm>
#include <cmath>

#include "core/control_ids.h"
#include "core/control_names.h"
#include "core/lo_text.h"
#include "core/spans.h"
#include "display/chart_columns.h"
#include "display/display.h"
#include "measure/trace_math.h"
#include "numtext/numtext.h"

namespace velmora {

const SpanInfo* Display::selectedSpan() const {
    for (const SpanInfo& span : spans()) {
        if (panel_.isSelected(span.option))
            return &span;
    }
    return nullptr;
}

// The trace shown carries its span: a span chosen since, whose trace has not come yet, does not
// move the markers on the trace on the chart.
const SpanInfo* Display::shownSpan() const {
    return st.Shown.span != nullptr ? st.Shown.span : selectedSpan();
}

std::optional<double> Display::columnOffsetHz(const SpanInfo* span, int32_t x) const {
    if (span == nullptr)
        return std::nullopt;
    // A narrow span: 1, 2 or 4 times the sample rate over the 1024-point transform.
    if (!span->isWide())
        return static_cast<double>(span->rateFactor * x * st.captureRate()) / 1024;
    // The sweep's readout factors (23953 and 11953.1, not 24000 and 12000); whole ones as
    // 32-bit integer products.
    if (span->readoutHzPerPoint == std::floor(span->readoutHzPerPoint))
        return static_cast<double>(x * static_cast<int32_t>(span->readoutHzPerPoint));
    return x * span->readoutHzPerPoint;
}

void Display::Corvane1_CrossHair(int32_t Offset) {
    automation::Dispatch& chart = *ctx_.controls.Corvane1;
    int32_t x = Offset;
    if (x < 0)
        x = 0;
    if (x > chart.get(dispid::chart::Xmax).toI4() - 1)
        x = chart.get(dispid::chart::Xmax).toI4() - 1;
    // The trace has 512 points; a chart of another width reads the point under the column.
    x = pointOfColumn(x, chart.get(dispid::chart::Xmax).toI4(), Trace::kPoints);
    showCursorAt(x);
}

void Display::showCursorAt(int32_t x) {
    // A wideband trace reads its highest bin under the cursor, at full resolution.
    if (const TraceBins* bins = st.Shown.bins.get()) {
        cursorColumn_ = x;
        const size_t bin = bins->highestBinOf(x, Trace::kPoints);
        panel_.setCaptionOf(names::Label18, numtext::grouped(std::round(bins->centreOf(bin))) +
                                                " Hz " + " " +
                                                units_.text(units_.shownDbfs(bins->dBfs[bin])));
        return;
    }
    const std::optional<double> offsetHz = columnOffsetHz(selectedSpan(), x);
    if (!offsetHz)
        return;
    cursorColumn_ = x;
    const double f = readStartLabel(panel_) + *offsetHz;
    // Live minus the reference reads the difference the chart shows, in dB.
    if (const std::optional<Trace> difference = differenceShown()) {
        const double dB = (difference->levels[static_cast<size_t>(x)] -
                           static_cast<double>(measure::kDifferenceZeroLevel)) /
                          st.dBscale;
        panel_.setCaptionOf(names::Label18,
                            numtext::grouped(f) + " Hz " + " " + numtext::decibels(dB));
        return;
    }
    const float L =
        static_cast<float>(st.Shown.levels[static_cast<size_t>(x)]) / st.dBscale - 100.0f;
    panel_.setCaptionOf(names::Label18, numtext::grouped(f) + " Hz " + " " +
                                            units_.text(units_.shown(st.Shown, L)));
}

}  // namespace velmora

#include "automation/variant.h"
#include "core/control_ids.h"
#include "core/control_names.h"
#include "core/lo_text.h"
#include "core/spans.h"
#include "display/display.h"
#include "numtext/numtext.h"

namespace velmora {

using automation::SafeArray;
using automation::Variant;

namespace {

// The chart's channels while a hold is on: the reference and the live trace where they always
// are, the max hold in red and the min hold in grey beside them.
constexpr int kChannels = 5;
constexpr int kMaxChannel = 3;
constexpr int kMinChannel = 4;
constexpr int32_t kMaxPen = 0x0000FF;
constexpr int32_t kMinPen = 0x808080;

}  // namespace

// A hold that comes on alone starts from the next trace; the chart shows the change at once
// unless a run will show it with its next trace.
void Display::chkMaxHold_Click() {
    if (panel_.value(names::chkMaxHold) == 1 && panel_.value(names::chkMinHold) == 0)
        restartHolds();
    redrawUnlessRunning();
}

void Display::chkMinHold_Click() {
    if (panel_.value(names::chkMinHold) == 1 && panel_.value(names::chkMaxHold) == 0)
        restartHolds();
    redrawUnlessRunning();
}

void Display::cmdClearHold_Click() {
    restartHolds();
    redrawUnlessRunning();
}

void Display::restartHolds() {
    holds_.restart();
    holdKey_.clear();
}

bool Display::holdsShown() const {
    return panel_.value(names::chkMaxHold) == 1 || panel_.value(names::chkMinHold) == 1;
}

double Display::traceStartHz() const {
    if (st.Shown.span != nullptr || st.Shown.bins)
        return st.Shown.startHz;
    // No trace yet: for a wide span the Start label, for a narrow one the LO text, as the label
    // follows the trace.
    const SpanInfo* span = spanOfState(st.CalState);
    if (span != nullptr && span->isWide())
        return readStartLabel(panel_);
    return readLo(panel_).value_or(0);
}

void Display::traceArrived() {
    if (holdsShown()) {
        const SpanInfo* span = shownSpan();
        // A wideband trace's range is its start and its spacing.
        const std::string key =
            (span ? span->option : std::string()) + "@" + numtext::grouped(traceStartHz()) +
            (st.Shown.bins ? "/" + numtext::grouped(st.Shown.hertzPerPoint * 1000) : std::string());
        if (key != holdKey_) {
            holds_.restart();
            holdKey_ = key;
        }
        holds_.update(st.Shown.levels, std::min(st.Shown.filled, TraceHolds::kPoints));
    }
    if (markerA_ || markerB_)
        showMarkers();
    if (measuring() || scaleChanged_)
        showMeasurements();
}

void Display::showWithHolds() {
    automation::Dispatch& chart = *ctx_.controls.Corvane1;
    if (!holdPensSet_) {
        // The pens and the range of the hold channels, once, when a hold is first shown.
        for (int channel : {kMaxChannel, kMinChannel}) {
            chart.putIndexed(dispid::chart::Ymin, Variant::fromI2(static_cast<int16_t>(channel)),
                             Variant::fromI4(0));
            chart.putIndexed(dispid::chart::Ymax, Variant::fromI2(static_cast<int16_t>(channel)),
                             Variant::fromI4(32767));
        }
        chart.putIndexed(dispid::chart::PLine, Variant::fromI2(kMaxChannel),
                         Variant::fromI4(kMaxPen));
        chart.putIndexed(dispid::chart::PLine, Variant::fromI2(kMinChannel),
                         Variant::fromI4(kMinPen));
        holdPensSet_ = true;
    }
    const bool reference = panel_.value(names::Check3) == 1;
    const bool max = panel_.value(names::chkMaxHold) == 1;
    const bool min = panel_.value(names::chkMinHold) == 1;
    SafeArray traces(automation::VarType::I2, {{kChannels, 0}, {512, 0}});
    int16_t* values = traces.i2();
    for (int i = 0; i < 512; ++i) {
        int16_t* point = values + i * kChannels;
        point[1] = reference_[i];
        point[2] = st.Shown.levels[i];
        point[kMaxChannel] = holds_.max()[i];
        point[kMinChannel] = holds_.min()[i];
    }
    const int32_t mask = (reference ? 1 << 1 : 0) | 1 << 2 | (max ? 1 << kMaxChannel : 0) |
                         (min ? 1 << kMinChannel : 0);
    writeChart(-1, mask, std::move(traces));
}

}  // namespace velmora

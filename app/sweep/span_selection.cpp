#include "acquisition/acquisition.h"
#include "core/capture_plan.h"
#include "core/control_names.h"
#include "oscillator/oscillator.h"
#include "sweep/sweep.h"

namespace velmora {

namespace {

constexpr const char* kAveragingOptions[] = {names::averageLow, names::averageMed,
                                             names::averageHigh};

void enableAveraging(PanelModel& panel, bool enabled) {
    for (const char* name : kAveragingOptions)
        panel.setEnabled(name, enabled);
}

}  // namespace

void Sweep::selectSpan(const SpanInfo& span) {
    panel_.click(span.option);
}

void Sweep::selectNarrowSpan(const SpanInfo& span) {
    st.CalState = static_cast<StateRecord::Integer>(span.firstState);
    enableAveraging(panel_, true);
    if (span.tunesOnSelect)
        oscillator_.tune();
    panel_.setCaptionOf(names::SweepProgress, "");
}

// The LO text is the start frequency L0: the DDS is loaded with it (no offset in the wide
// states), and the first cycle processes the buffer captured there.
void Sweep::selectWideSpan(const SpanInfo& span) {
    st.CalState = static_cast<StateRecord::Integer>(span.firstState);
    oscillator_.tune();
    const double settleSeconds = capturePlan(span, planChoiceOf(panel_)).settleSeconds;
    if (settleSeconds > 0)
        acquisition_.Tdelay(settleSeconds);
    ss.SweepPt = 0;
    panel_.setCheckValue(names::removeImage, 1);
    panel_.select(names::averageNone);
    enableAveraging(panel_, false);
}

// Traces of the two modes take different captures: the span in use starts again, a sweep from
// its start.
void Sweep::quadratureChanged() {
    for (const SpanInfo& span : spans()) {
        if (panel_.isSelected(span.option)) {
            if (st.CalState == span.lastState && span.isWide() && !finished())
                oscillator_.enterLo(panel_.captionOf(names::startLabel));
            panel_.runClick(span.option);
            return;
        }
    }
}

}  // namespace velmora

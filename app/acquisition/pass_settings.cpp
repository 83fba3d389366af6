/*
 * Gathers the panel's choices and the record's dBscale into one value, returned by copy, so later
 * changes to the controls do not reach a pass already using it.
 */
#include "acquisition/pass_settings.h"

#include "core/control_names.h"

namespace velmora {

namespace {

// The first selected of low, med and high wins; with none selected, no averaging is done.
FftAverage averagingOf(const PanelModel& panel) {
    if (panel.isSelected(names::averageLow))
        return FftAverage::Low;
    if (panel.isSelected(names::averageMed))
        return FftAverage::Med;
    if (panel.isSelected(names::averageHigh))
        return FftAverage::High;
    return FftAverage::None;
}

}  // namespace

PassSettings readPassSettings(const PanelModel& panel, const StateRecord& st) {
    PassSettings settings;
    settings.plan = planChoiceOf(panel);
    settings.averaging = averagingOf(panel);
    settings.fft2 = panel.value(names::fft2) == 1;
    settings.dBscale = st.dBscale;
    return settings;
}

}  // namespace velmora

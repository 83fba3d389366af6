#include "core/acquisition.h"
#include "oscillator/oscillator.h"
#include "sweep/sweep.h"

namespace velmora {

namespace {

constexpr const char* kAveragingOptions[] = {"Option2", "Option10", "Option11"};

void enableAveraging(PanelModel& panel, bool enabled) {
    for (const char* name : kAveragingOptions)
        panel.setEnabled(name, enabled);
}

const WideSpan& wideSpan(std::string_view option) {
    for (const WideSpan& span : kWideSpans) {
        if (option == span.option)
            return span;
    }
    throw std::logic_error("no wide span " + std::string(option));
}

}  // namespace

void Sweep::Option6_Click() {
    st.CalState = 10;
    enableAveraging(panel_, true);
    ctx_.oscillator().Command20_Click();
    panel_.setCaptionOf("SweepProgress", "");
}

void Sweep::Option7_Click() {
    st.CalState = 20;
    enableAveraging(panel_, true);
    panel_.setCaptionOf("SweepProgress", "");
}

void Sweep::Option8_Click() {
    st.CalState = 40;
    enableAveraging(panel_, true);
    panel_.setCaptionOf("SweepProgress", "");
}

void Sweep::Option20_Click() {
    selectWideSpan(wideSpan("Option20"));
}

void Sweep::Option19_Click() {
    selectWideSpan(wideSpan("Option19"));
}

void Sweep::Option18_Click() {
    selectWideSpan(wideSpan("Option18"));
}

void Sweep::Option17_Click() {
    selectWideSpan(wideSpan("Option17"));
}

void Sweep::Option16_Click() {
    selectWideSpan(wideSpan("Option16"));
}

void Sweep::Option15_Click() {
    selectWideSpan(wideSpan("Option15"));
}

void Sweep::Option3_Click() {
    selectWideSpan(wideSpan("Option3"));
}

// The LO text is the start frequency L0: the DDS is loaded with it (no offset in the wide
// states), and the first cycle processes the buffer captured there.
void Sweep::selectWideSpan(const WideSpan& span) {
    st.CalState = static_cast<StateRecord::Integer>(span.firstState);
    ctx_.oscillator().Command20_Click();
    if (span.firstState == 900)
        ctx_.acquisition().Tdelay(0.1);
    st.SweepPt = 0;
    panel_.setCheckValue("Check5", 1);
    panel_.select("Option9");
    enableAveraging(panel_, false);
}

}  // namespace velmora

#include <algorithm>

#include "core/control_ids.h"
#include "display/display.h"
#include "numtext/numtext.h"

namespace velmora {

namespace {

// Hertz per chart column of the wide spans, as 32-bit integer products where the factor is
// whole. 23953 and 11953.1 are the factors the sweep's peak readout uses, not 24000 and 12000.
struct WideSpan {
    const char* option;
    double hertz;
    bool integerProduct;
};

constexpr WideSpan kWideSpans[] = {
    {"Option3", 23953, true}, {"Option15", 11953.1, false}, {"Option16", 6000, true},
    {"Option17", 3000, true}, {"Option18", 1500, true},     {"Option19", 750, true},
    {"Option20", 375, true},
};

// The narrow spans: 1, 2 and 4 times the sample rate over the 1024-point transform.
struct NarrowSpan {
    const char* option;
    int32_t factor;
};

constexpr NarrowSpan kNarrowSpans[] = {{"Option6", 1}, {"Option7", 2}, {"Option8", 4}};

// The only rate the program opens the sound input with.
constexpr int32_t kCaptureRate = 48000;

}  // namespace

std::optional<double> Display::columnOffsetHz(int32_t x) const {
    for (const WideSpan& span : kWideSpans) {
        if (!panel_.isSelected(span.option))
            continue;
        if (span.integerProduct)
            return static_cast<double>(x * static_cast<int32_t>(span.hertz));
        return x * span.hertz;
    }
    // The rate is set when the input is first opened; a trace loaded from a file before any
    // capture is still read at the rate it was captured with.
    const int32_t rate = st.SampleRate != 0 ? st.SampleRate : kCaptureRate;
    for (const NarrowSpan& span : kNarrowSpans) {
        if (panel_.isSelected(span.option))
            return static_cast<double>(span.factor * x * rate) / 1024;
    }
    return std::nullopt;
}

void Display::Corvane1_CrossHair(int32_t Offset) {
    automation::Dispatch& chart = *ctx_.controls.Corvane1;
    int32_t x = Offset;
    if (x < 0)
        x = 0;
    if (x > chart.get(dispid::chart::Xmax).toI4() - 1)
        x = chart.get(dispid::chart::Xmax).toI4() - 1;
    // The trace has 512 points; a chart of another width reads the nearest one.
    x = std::clamp<int32_t>(x, 0, static_cast<int32_t>(st.Disp.size()) - 1);

    const std::optional<double> offsetHz = columnOffsetHz(x);
    if (!offsetHz)
        return;
    const double f = numtext::parseNumber(panel_.captionOf("Label15")).value_or(0) + *offsetHz;
    const float L = static_cast<float>(st.Disp[static_cast<size_t>(x)]) / st.dBscale - 100.0f;
    panel_.setCaptionOf("Label18", numtext::grouped(f) + " Hz " + " " + numtext::decibels(L));
}

}  // namespace velmora

#include <stdexcept>
#include <string>
#include <string_view>

#include "numtext/numtext.h"
#include "oscillator/oscillator.h"
#include "text/excerpt.h"

namespace velmora {

namespace {

struct MemoryButtons {
    const char* store;
    const char* load;
    const char* box;
};

constexpr MemoryButtons kMemories[] = {
    {"Command2", "Command13", "Text4"},
    {"Command15", "Command16", "Text9"},
    {"Command17", "Command19", "Text10"},
    {"Command18", "Command23", "Text11"},
};

struct StepButton {
    const char* button;
    int hertz;
};

constexpr StepButton kSteps[] = {
    {"Command4", 100000},   {"Command9", 10000},   {"Command7", 1000},  {"Command5", 100},
    {"Command14", -100000}, {"Command10", -10000}, {"Command8", -1000}, {"Command6", -100},
};

struct Harmonic {
    const char* button;
    int factor;
    const char* times;    // the caption that multiplies
    const char* back;     // the caption that undoes it
    const char* tooHigh;  // the message when the product is above the clock
};

constexpr Harmonic kHarmonics[] = {
    {"Command3", 2, "X2", "Back2", "Freq to high"},
    {"Command1", 3, "X3", "Back3", "Freq too high"},
};

const Harmonic& harmonicOf(const char* button) {
    for (const Harmonic& h : kHarmonics) {
        if (std::string_view(h.button) == button)
            return h;
    }
    throw std::invalid_argument(std::string(button) + " is no harmonic button");
}

}  // namespace

void Oscillator::bindMemoriesAndSteps(Bindings& bindings) {
    for (const MemoryButtons& m : kMemories) {
        bindings.click(m.store, [this, box = m.box] { storeMemory(box); });
        bindings.click(m.load, [this, box = m.box] { loadMemory(box); });
    }
    for (const StepButton& s : kSteps)
        bindings.click(s.button, [this, hertz = s.hertz] { stepLo(hertz); });
    for (const Harmonic& h : kHarmonics)
        bindings.click(h.button, [this, button = h.button] { harmonic(button); });
}

std::optional<double> Oscillator::loNumber() {
    const std::string& text = panel_.text("Text2");
    std::optional<double> lo = loValueOf(text);
    if (!lo) {
        ctx_.host.messageBox("The LO frequency " + text::excerpt(text) +
                                 " is not a number. The oscillator was not changed.",
                             kWindowTitle, MessageIcon::Exclamation);
    }
    return lo;
}

void Oscillator::storeMemory(const char* box) {
    panel_.setText(box, panel_.text("Text2"));
}

void Oscillator::loadMemory(const char* box) {
    panel_.setText("Text2", panel_.text(box));
    Command20_Click();
}

void Oscillator::stepLo(int hertz) {
    const std::optional<double> lo = loNumber();
    if (!lo)
        return;
    // Single precision: above 16777216 Hz the new LO is the nearest multiple of 2, 4 or 8 Hz.
    st.LoCalc = static_cast<float>(*lo + hertz);
    st.LoText = numtext::grouped(st.LoCalc);
    panel_.setText("Text2", st.LoText);
    Command20_Click();
}

void Oscillator::harmonic(const char* button) {
    const Harmonic& h = harmonicOf(button);
    const std::optional<double> lo = loNumber();
    if (!lo)
        return;
    if (panel_.captionOf(button) == h.times) {
        st.LoCalc = static_cast<float>(*lo * h.factor);
        // The same reference as Set Freq's: the DDS cannot make more than its clock.
        if (st.LoCalc > ddsReference()) {
            panel_.setText("Text1", h.tooHigh);
            return;
        }
        panel_.setCaptionOf(button, h.back);
    } else {
        panel_.setCaptionOf(button, h.times);
        st.LoCalc = static_cast<float>(*lo / h.factor);
    }
    panel_.setText("Text2", numtext::grouped(st.LoCalc));
    Command20_Click();
}

}  // namespace velmora

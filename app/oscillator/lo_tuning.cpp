/*
 * Works the LO memories, the step buttons and the harmonic buttons from three tables, one row per
 * button or memory. Each action that changes the LO computes or fetches a text and hands it to
 * tune, which writes the LO box and loads the DDS. The box is thus the one source of the present
 * LO: steps and harmonics read it afresh, including what the user has typed but not yet set.
 */
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/control_names.h"
#include "core/lo_text.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"

namespace velmora {

namespace {

struct MemoryButtons {
    const char* store;
    const char* load;
    const char* box;
};

constexpr MemoryButtons kMemories[] = {
    {names::Command2, names::Command13, names::Text4},
    {names::Command15, names::Command16, names::Text9},
    {names::Command17, names::Command19, names::Text10},
    {names::Command18, names::Command23, names::Text11},
};

struct StepButton {
    const char* button;
    int hertz;
};

constexpr StepButton kSteps[] = {
    {names::Command4, 100000}, {names::Command9, 10000},    {names::Command7, 1000},
    {names::Command5, 100},    {names::Command14, -100000}, {names::Command10, -10000},
    {names::Command8, -1000},  {names::Command6, -100},
};

struct Harmonic {
    const char* button;
    int factor;
    const char* times;    // the caption that multiplies
    const char* back;     // the caption that undoes it
    const char* tooHigh;  // the message when the product is above the clock
};

constexpr Harmonic kHarmonics[] = {
    {names::Command3, 2, "X2", "Back2", "Freq to high"},
    {names::Command1, 3, "X3", "Back3", "Freq too high"},
};

// Compares the characters, not the pointers, since equal names need not share an address. A name
// outside the table is a programming error, hence the exception.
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

// Callers must stop on nullopt: the user has been told by then, and the message promises that the
// oscillator stays as it was.
std::optional<double> Oscillator::loNumber() {
    std::optional<double> lo = readLo(panel_);
    if (!lo) {
        ctx_.host.messageBox(loTextError(loText()) + " The oscillator was not changed.",
                             kWindowTitle, MessageIcon::Exclamation);
    }
    return lo;
}

// Copies the box's text unread, so the memory gives back just what was typed, number or not.
void Oscillator::storeMemory(const char* box) {
    panel_.setText(box, loText());
}

void Oscillator::loadMemory(const char* box) {
    tune(panel_.text(box));
}

void Oscillator::stepLo(int hertz) {
    const std::optional<double> lo = loNumber();
    if (!lo)
        return;
    // Single precision: above 16777216 Hz the new LO is the nearest multiple of 2, 4 or 8 Hz.
    os.LoCalc = static_cast<float>(*lo + hertz);
    // The grouped text goes to the box, so the next step starts from the rounded value.
    os.LoText = numtext::grouped(os.LoCalc);
    tune(os.LoText);
}

// The button's caption is the only record of whether it multiplies or divides next. From
// 7,000,000, X2 gives 14,000,000 and shows Back2; a step of +100 and then Back2 gives 7,000,050,
// not the LO it began with.
void Oscillator::harmonic(const char* button) {
    const Harmonic& h = harmonicOf(button);
    const std::optional<double> lo = loNumber();
    if (!lo)
        return;
    // Any caption other than `times` divides, so the table's text must match the panel's starting
    // caption exactly.
    if (panel_.captionOf(button) == h.times) {
        os.LoCalc = static_cast<float>(*lo * h.factor);
        // The same reference as Set Freq's: the DDS cannot make more than its clock.
        if (os.LoCalc > ddsReference()) {
            // Leaves before the caption changes and before tune, so the button still multiplies at
            // the next click and the LO box is untouched.
            panel_.setText(names::Text1, h.tooHigh);
            return;
        }
        panel_.setCaptionOf(button, h.back);
    } else {
        panel_.setCaptionOf(button, h.times);
        os.LoCalc = static_cast<float>(*lo / h.factor);
    }
    tune(numtext::grouped(os.LoCalc));
}

}  // namespace velmora

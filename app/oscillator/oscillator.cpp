#include "oscillator/oscillator.h"

#include <utility>

#include "core/control_names.h"
#include "core/lo_text.h"
#include "numtext/numtext.h"

namespace velmora {

Oscillator::Oscillator(WindowContext& context)
    : ctx_(context),
      st(context.st),
      panel_(context.panel),
      ddsClock_(context, [this] { ddsClockApplied(); }) {}

void Oscillator::bind(Bindings& bindings) {
    bindings.click(names::setFreq, [this] { Command20_Click(); });
    bindings.click(names::clrFreq, [this] { Command21_Click(); });
    bindings.click(names::setAttn, [this] { Command22_Click(); });
    bindings.click(names::menuDDS, [this] { menuDDS_Click(); });
    bindMemoriesAndSteps(bindings);
}

void Oscillator::tune() {
    ctx_.handlers.run("Command20_Click", [this] { Command20_Click(); });
}

// The user who applied a clock below the LO is in the clock's dialog: where the LO is to be
// explained, the dialog's message line says it came down to the clock, rather than a box over it.
void Oscillator::ddsClockApplied() {
    const std::string asked = loText();
    // Set back however the loading ends.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } explains{explainsClamp_, std::exchange(explainsClamp_, false)};
    tune();
    if (explains.value && loText() != asked) {
        ddsClock_.showMessage("The LO " + asked + " Hz is above this clock: it was set to " +
                              numtext::grouped(ddsReference()) + " Hz.");
    }
}

void Oscillator::tuneTo(double hz) {
    enterLo(hz);
    tune();
}

void Oscillator::tune(const std::string& text) {
    enterLo(text);
    tune();
}

void Oscillator::enterLo(double hz) {
    panel_.setText(names::loBox, numtext::grouped(hz));
}

void Oscillator::enterLo(const std::string& text) {
    panel_.setText(names::loBox, text);
}

const std::string& Oscillator::loText() const {
    return panel_.text(names::loBox);
}

std::optional<double> Oscillator::lo() const {
    return readLo(panel_);
}

void Oscillator::resetPortWords() {
    os.WClk = os.FqUd = os.AttnData = os.AttnLe = 0;
    // Each line has its own bit: with FqUd alone high the word would be 2, with AttnLe and
    // AttnData 12. Command22_Click packs the same lines by the same weights, so the two must
    // change together.
    os.P1Word =
        static_cast<StateRecord::Integer>(os.AttnLe * 8 + os.AttnData * 4 + os.FqUd * 2 + os.WClk);
}

void Oscillator::menuDDS_Click() {
    ddsClock_.show();
}

}  // namespace velmora

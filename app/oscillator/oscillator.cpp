#include "oscillator/oscillator.h"

#include "core/control_names.h"
#include "numtext/numtext.h"

namespace velmora {

Oscillator::Oscillator(WindowContext& context)
    : ctx_(context),
      st(context.st),
      panel_(context.panel),
      ddsClock_(context, [this] { tune(); }) {}

void Oscillator::bind(Bindings& bindings) {
    bindings.click(names::Command20, [this] { Command20_Click(); });
    bindings.click(names::Command21, [this] { Command21_Click(); });
    bindings.click(names::Command22, [this] { Command22_Click(); });
    bindings.click(names::menuDDS, [this] { menuDDS_Click(); });
    bindMemoriesAndSteps(bindings);
}

void Oscillator::tune() {
    ctx_.handlers.run("Command20_Click", [this] { Command20_Click(); });
}

void Oscillator::tune(double hz) {
    enterLo(hz);
    tune();
}

void Oscillator::tune(const std::string& text) {
    enterLo(text);
    tune();
}

void Oscillator::enterLo(double hz) {
    panel_.setText(names::Text2, numtext::grouped(hz));
}

void Oscillator::enterLo(const std::string& text) {
    panel_.setText(names::Text2, text);
}

const std::string& Oscillator::loText() const {
    return panel_.text(names::Text2);
}

void Oscillator::resetPortWords() {
    os.WClk = os.FqUd = os.AttnData = os.AttnLe = 0;
    os.P1Word =
        static_cast<StateRecord::Integer>(os.AttnLe * 8 + os.AttnData * 4 + os.FqUd * 2 + os.WClk);
}

void Oscillator::menuDDS_Click() {
    ddsClock_.show();
}

}  // namespace velmora

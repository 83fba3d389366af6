#include "oscillator/oscillator.h"

namespace velmora {

Oscillator::Oscillator(WindowContext& context)
    : ctx_(context), st(context.st), panel_(context.panel), ddsClock_(context) {}

void Oscillator::bind(Bindings& bindings) {
    bindings.click("Command20", [this] { Command20_Click(); });
    bindings.click("Command21", [this] { Command21_Click(); });
    bindings.click("Command22", [this] { Command22_Click(); });
    bindings.click("menuDDS", [this] { menuDDS_Click(); });
    bindMemoriesAndSteps(bindings);
    bindings.click("Command29", [this] { Command29_Click(); });
}

void Oscillator::menuDDS_Click() {
    ddsClock_.show();
}

}  // namespace velmora

#include "sweep/sweep.h"

namespace velmora {

Sweep::Sweep(WindowContext& context) : ctx_(context), st(context.st), panel_(context.panel) {}

void Sweep::bind(Bindings& bindings) {
    bindings.click("Option6", [this] { Option6_Click(); });
    bindings.click("Option7", [this] { Option7_Click(); });
    bindings.click("Option8", [this] { Option8_Click(); });
}

}  // namespace velmora

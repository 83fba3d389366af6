#include "sweep/sweep.h"

namespace velmora {

Sweep::Sweep(WindowContext& context) : ctx_(context), st(context.st), panel_(context.panel) {}

void Sweep::bind(Bindings& bindings) {
    bindings.click("Option6", [this] { Option6_Click(); });
    bindings.click("Option7", [this] { Option7_Click(); });
    bindings.click("Option8", [this] { Option8_Click(); });
    bindings.click("Option20", [this] { Option20_Click(); });
    bindings.click("Option19", [this] { Option19_Click(); });
    bindings.click("Option18", [this] { Option18_Click(); });
    bindings.click("Option17", [this] { Option17_Click(); });
    bindings.click("Option16", [this] { Option16_Click(); });
    bindings.click("Option15", [this] { Option15_Click(); });
    bindings.click("Option3", [this] { Option3_Click(); });
    bindings.click("Command26", [this] { Command26_Click(); });
    bindings.click("Check3", [this] { Check3_Click(); });
    for (const WideSpan& span : kWideSpans) {
        bindings.states(span.firstState, span.firstState, [this, &span] { firstCycle(span); });
        bindings.states(span.firstState + 1, span.firstState + 1,
                        [this, &span] { stepCycle(span); });
    }
}

}  // namespace velmora

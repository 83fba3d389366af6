#include "core/bindings.h"

#include <string>

namespace velmora {

void ProcessingStates::own(int first, int last, Handler handler) {
    for (int state = first; state <= last; ++state)
        owners_[state] = handler;
}

void ProcessingStates::run(int state) const {
    const auto owner = owners_.find(state);
    if (owner != owners_.end())
        owner->second();
}

void Bindings::click(std::string_view control, std::function<void()> handler) {
    // The binding outlives this registration object: it holds the runner itself.
    panel_.onClick(control, [&runner = runner_, name = std::string(control) + "_Click",
                             handler = std::move(handler)] { runner.run(name, handler); });
}

}  // namespace velmora

/*
 * Keeps tables from processing states and control events to their handlers, and looks them up when
 * one occurs. Clicks and events are wrapped so that they go through the handler runner under a
 * report name; states are stored as given.
 */
#include "core/bindings.h"

#include <string>

namespace velmora {

// Each state in the range gets its own copy of the handler, and a later registration of a state
// replaces the earlier one.
void ProcessingStates::own(int first, int last, Handler handler) {
    for (int state = first; state <= last; ++state)
        owners_[state] = handler;
}

void ProcessingStates::run(int state) const {
    const auto owner = owners_.find(state);
    if (owner != owners_.end())
        owner->second();
}

void ControlEvents::own(std::string_view control, automation::DispId id, Handler handler) {
    owners_[{std::string(control), id}] = std::move(handler);
}

void ControlEvents::fire(std::string_view control, automation::DispId id,
                         std::span<const automation::Variant> args) const {
    const auto owner = owners_.find(std::pair(std::string(control), id));
    if (owner != owners_.end())
        owner->second(args);
}

void Bindings::click(std::string_view control, std::function<void()> handler) {
    // The binding outlives this registration object: it holds the runner itself.
    panel_.onClick(control, [&runner = runner_, name = std::string(control) + "_Click",
                             handler = std::move(handler)] { runner.run(name, handler); });
}

void Bindings::event(std::string_view control, automation::DispId id, std::string_view event,
                     ControlEvents::Handler handler) {
    events_.own(control, id,
                [&runner = runner_, name = std::string(control) + "_" + std::string(event),
                 handler = std::move(handler)](std::span<const automation::Variant> args) {
                    // The arguments are only borrowed from the caller of fire(), so the runner
                    // must call this before it returns.
                    runner.run(name, [&] { handler(args); });
                });
}

}  // namespace velmora

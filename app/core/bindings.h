#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "core/handler_runner.h"
#include "core/panel_model.h"

namespace velmora {

// The processing states of `docalib`, each run by the subsystem that owns it.
class ProcessingStates {
  public:
    using Handler = std::function<void()>;

    // States `first` to `last` are run by `handler`.
    void own(int first, int last, Handler handler);
    // Runs the owner of `state`; a state nobody owns does nothing.
    void run(int state) const;

  private:
    std::map<int, Handler> owners_;
};

// What a subsystem binds to the window: the Click handlers of its controls (run through the
// handler runner, so that an error ends the handler with a report) and its processing states.
class Bindings {
  public:
    Bindings(PanelModel& panel, HandlerRunner& runner, ProcessingStates& states)
        : panel_(panel), runner_(runner), states_(states) {}

    void click(std::string_view control, std::function<void()> handler);
    void states(int first, int last, ProcessingStates::Handler handler) {
        states_.own(first, last, std::move(handler));
    }

  private:
    PanelModel& panel_;
    HandlerRunner& runner_;
    ProcessingStates& states_;
};

}  // namespace velmora

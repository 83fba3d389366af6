#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "automation/dispatch.h"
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

// The events the hosted controls raise, each run by the handler bound to it. The container of a
// control passes every event it receives to fire().
class ControlEvents {
  public:
    using Handler = std::function<void(std::span<const automation::Variant>)>;

    // The event `id` of the control `control` is run by `handler`.
    void own(std::string_view control, automation::DispId id, Handler handler);
    // Runs the handler of the event; an event nobody handles does nothing.
    void fire(std::string_view control, automation::DispId id,
              std::span<const automation::Variant> args) const;

  private:
    std::map<std::pair<std::string, automation::DispId>, Handler, std::less<>> owners_;
};

// What a subsystem binds to the window: the Click handlers of its controls and the handlers of
// the hosted controls' events (run through the handler runner, so that an error ends the handler
// with a report), and its processing states.
class Bindings {
  public:
    Bindings(PanelModel& panel, HandlerRunner& runner, ProcessingStates& states,
             ControlEvents& events)
        : panel_(panel), runner_(runner), states_(states), events_(events) {}

    void click(std::string_view control, std::function<void()> handler);
    void states(int first, int last, ProcessingStates::Handler handler) {
        states_.own(first, last, std::move(handler));
    }
    // The event `id` of a hosted control, named `event` in reports ("Corvane1_CrossHair").
    void event(std::string_view control, automation::DispId id, std::string_view event,
               ControlEvents::Handler handler);

  private:
    PanelModel& panel_;
    HandlerRunner& runner_;
    ProcessingStates& states_;
    ControlEvents& events_;
};

}  // namespace velmora

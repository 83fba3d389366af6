#pragma once

#include <functional>
#include <string_view>

#include "core/window_host.h"

namespace velmora {

// Runs the window's handlers. A failing control call ends the handler; the outermost handler
// reports it in a message box and the window goes on. Nested handlers pass it up so that the
// report names what the user started.
class HandlerRunner {
  public:
    HandlerRunner(WindowHost& host, const char* title) : host_(host), title_(title) {}

    void run(std::string_view name, const std::function<void()>& handler);

  private:
    WindowHost& host_;
    const char* title_;
    int depth_ = 0;
};

}  // namespace velmora

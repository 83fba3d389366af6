/*
 * Runs a handler while counting the nesting in depth_. Only the call at depth 1 turns automation
 * errors and standard exceptions into a message box.
 */
#include "core/handler_runner.h"

#include <string>

#include "automation/error.h"

namespace velmora {

void HandlerRunner::run(std::string_view name, const std::function<void()>& handler) {
    // The destructor lowers the count even when a handler throws; otherwise later handlers would
    // count as nested and go unreported.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(depth_);
    if (depth_ > 1) {
        handler();
        return;
    }
    try {
        handler();
    } catch (const automation::AutomationError& e) {
        host_.messageBox(
            std::string(name) + ": error " + std::to_string(e.number()) + ": " + e.description(),
            title_, MessageIcon::Critical);
    } catch (const std::exception& e) {
        host_.messageBox(std::string(name) + ": " + e.what(), title_, MessageIcon::Critical);
    }
}

}  // namespace velmora

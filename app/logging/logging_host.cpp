/*
 * Gives a log its event turns: a wait sleeps its full time and then makes one turn, and a turn
 * without a callback does nothing.
 */
#include "logging/logging_host.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace velmora::logging {

void LoggingHost::doEvents() {
    if (turn_)
        turn_();
}

void LoggingHost::waitForEvents(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    doEvents();
}

void LoggingHost::messageBox(std::string_view text, std::string_view, MessageIcon) {
    messages.emplace_back(text);
    std::cerr << "velmora sweep: " << text << '\n';
}

}  // namespace velmora::logging

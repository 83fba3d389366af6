/*
 * Maps request codes to board port accesses; a read also sends its answer through the weakly held
 * pipes that attach collects.
 */
#include "receiver/board_ports.h"

#include <algorithm>

namespace receiver {

void BoardPorts::attach(const std::shared_ptr<InputPipe>& pipe) {
    // Expired entries are dropped only here; request just skips them.
    std::erase_if(pipes_, [](const std::weak_ptr<InputPipe>& p) { return p.expired(); });
    pipes_.push_back(pipe);
}

void BoardPorts::request(uint8_t code, uint8_t value) {
    switch (code) {
        case kWritePort0:
            board_.writePort(0, value);
            return;
        case kWritePort1:
            board_.writePort(1, value);
            return;
        case kReadPort0:
        case kReadPort1:
            break;
        default:
            return;
    }
    // Report ID 0; the port's value in byte 2.
    InputPipe::Report answer{};
    answer[2] = board_.readPort(code == kReadPort0 ? 0 : 1);
    for (const std::weak_ptr<InputPipe>& handle : pipes_) {
        // The locked pointer keeps the pipe alive until deliver returns.
        if (const std::shared_ptr<InputPipe> pipe = handle.lock())
            pipe->deliver(answer);
    }
}

}  // namespace receiver

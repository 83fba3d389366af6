/*
 * Blocks the calling thread until a deadline fixed on entry; zero or negative seconds return at
 * once.
 */
#include "core/window_host.h"

#include <chrono>
#include <thread>

namespace velmora {

void WindowHost::pause(double seconds) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(seconds));
    std::this_thread::sleep_until(end);
}

}  // namespace velmora

/*
 * Hands out one shared sleeper, built on first use, which returns at once for a zero or negative
 * time.
 */
#include "hid/sleeper.h"

#include <chrono>
#include <thread>

namespace hid {

namespace {

class SystemSleeper : public Sleeper {
  public:
    void sleepMs(int milliseconds) override {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

}  // namespace

Sleeper& systemSleeper() {
    static SystemSleeper sleeper;
    return sleeper;
}

}  // namespace hid

#pragma once

namespace hid {

// Fixed pauses between a request and the read of its answer. Tests inject their own so that
// no test waits for real.
class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(int milliseconds) = 0;
};

// Blocks the calling thread.
Sleeper& systemSleeper();

}  // namespace hid

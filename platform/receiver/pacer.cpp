/*
 * Paces a reader as if frames arrived at kSampleRate. await() works out when the wanted frames are
 * due, counted from start_, and sleeps until then. recorded_ counts the frames granted since
 * start_, so the two are reset together.
 */
#include "receiver/pacer.h"

#include <thread>

namespace receiver {

namespace {

class SteadyClock : public Clock {
  public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepUntil(TimePoint when) override { std::this_thread::sleep_until(when); }
};

}  // namespace

Clock& steadyClock() {
    static SteadyClock clock;
    return clock;
}

void Pacer::start() {
    if (running_)
        return;
    running_ = true;
    start_ = clock_.now();
    recorded_ = 0;
}

Clock::TimePoint Pacer::dueTime(int64_t frames) const {
    // Whole seconds apart, so that a long recording neither overflows nor drifts.
    using std::chrono::nanoseconds;
    const int64_t seconds = frames / kSampleRate;
    const int64_t rest = frames % kSampleRate;
    // For 72000 frames this is 1 s plus 24000 * 10^9 / 48000 = 500000000 ns.
    return start_ + std::chrono::seconds(seconds) + nanoseconds(rest * 1'000'000'000 / kSampleRate);
}

bool Pacer::await(int64_t frames, std::chrono::milliseconds timeout) {
    start();
    const Clock::TimePoint now = clock_.now();
    if (now - dueTime(recorded_) > kBacklog) {
        start_ = now;
        recorded_ = 0;
    }
    const Clock::TimePoint due = dueTime(recorded_ + frames);
    if (due > now + timeout) {
        clock_.sleepUntil(now + timeout);
        // recorded_ stays as it was, so a retry waits for the same frames.
        return false;
    }
    if (due > now)
        clock_.sleepUntil(due);
    recorded_ += frames;
    return true;
}

}  // namespace receiver

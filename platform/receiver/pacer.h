#pragma once

#include <chrono>
#include <cstdint>

namespace receiver {

// A monotonic clock that can put the caller to sleep; tests give their own.
class Clock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint now() = 0;
    virtual void sleepUntil(TimePoint when) = 0;
};

// std::chrono::steady_clock, sleeping the calling thread.
Clock& steadyClock();

// The recording time of a sound card: once started, frame n is recorded n / 48000 s later.
// A reader that falls more than the device's buffer behind loses what it held and the
// recording starts over, as an overrun does.
class Pacer {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr std::chrono::milliseconds kBacklog{500};

    explicit Pacer(Clock& clock) : clock_(clock) {}

    // Starts recording; harmless when already recording.
    void start();
    void stop() { running_ = false; }
    // Sleeps until `frames` more frames are recorded, starting first when stopped; false when
    // that would take longer than `timeout` (then it sleeps the whole timeout).
    bool await(int64_t frames, std::chrono::milliseconds timeout);

  private:
    Clock::TimePoint dueTime(int64_t frames) const;

    Clock& clock_;
    bool running_ = false;
    Clock::TimePoint start_{};
    int64_t recorded_ = 0;
};

}  // namespace receiver

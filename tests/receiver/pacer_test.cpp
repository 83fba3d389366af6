/*
 * Checks when a paced recording hands over its buffers, using a clock that the test moves by hand.
 * Each await either sleeps until its buffer's end and returns true, or sleeps for the timeout and
 * returns false. The due times count from the start of the recording, not from the previous call.
 */
#include "receiver/pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace simtest {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

// The end of frame `frames` of a recording, truncated to whole nanoseconds.
nanoseconds endOf(int64_t frames) {
    // 1024 frames end at 21,333,333 ns. Multiplying the whole frame count first keeps the cut from
    // adding up: 3072 frames give exactly 64 ms.
    return nanoseconds(frames * 1'000'000'000 / 48000);
}

// A clock that only moves when someone sleeps on it.
class FakeClock : public receiver::Clock {
  public:
    TimePoint now() override { return time; }
    // Records each request, and never moves the time backwards.
    void sleepUntil(TimePoint when) override {
        sleeps.push_back(when);
        if (when > time)
            time = when;
    }
    nanoseconds sinceStart(TimePoint t) const { return t - TimePoint{}; }

    TimePoint time{};
    std::vector<TimePoint> sleeps;
};

TEST(Pacer, EachBufferIsDueItsLengthAfterThePrevious) {
    FakeClock clock;
    receiver::Pacer pacer(clock);
    pacer.start();
    for (int k = 1; k <= 3; ++k) {
        // Work between the captures does not shift the schedule.
        clock.time += 5ms;
        EXPECT_TRUE(pacer.await(1024, 1000ms));
        ASSERT_EQ(clock.sleeps.size(), static_cast<size_t>(k));
        EXPECT_EQ(clock.sinceStart(clock.sleeps.back()), endOf(k * 1024)) << k;
    }
}

TEST(Pacer, AfterAStopTheRecordingStartsOver) {
    FakeClock clock;
    receiver::Pacer pacer(clock);
    // Without a call to start, the first await begins the recording.
    EXPECT_TRUE(pacer.await(1024, 1000ms));
    pacer.stop();
    clock.time += 100ms;
    const FakeClock::TimePoint restart = clock.time;
    EXPECT_TRUE(pacer.await(1024, 1000ms));
    EXPECT_EQ(clock.sleeps.back() - restart, endOf(1024));
}

TEST(Pacer, ALateReaderFindsItsBufferRecordedAndAFarLateOneStartsOver) {
    FakeClock clock;
    receiver::Pacer pacer(clock);
    pacer.start();
    // 30 ms is past the first buffer's end at about 21.3 ms, so await returns without sleeping.
    // Two seconds later the delay is too long to catch up, and the schedule restarts at 2030 ms.
    clock.time += 30ms;
    EXPECT_TRUE(pacer.await(1024, 1000ms));
    EXPECT_TRUE(clock.sleeps.empty());
    clock.time += 2s;
    EXPECT_TRUE(pacer.await(1024, 1000ms));
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sinceStart(clock.sleeps.back()), 2030ms + endOf(1024));
}

TEST(Pacer, TimeOutSleepsTheTimeoutAndKeepsTheSchedule) {
    FakeClock clock;
    receiver::Pacer pacer(clock);
    // The buffer needs about 21.3 ms, more than the timeout. The next await still finds it due at
    // its first time, not 10 ms later.
    EXPECT_FALSE(pacer.await(1024, 10ms));
    EXPECT_EQ(clock.sinceStart(clock.sleeps.back()), 10ms);
    EXPECT_TRUE(pacer.await(1024, 1000ms));
    EXPECT_EQ(clock.sinceStart(clock.sleeps.back()), endOf(1024));
}

TEST(Pacer, LongRecordingKeepsExactTime) {
    FakeClock clock;
    receiver::Pacer pacer(clock);
    // 1000 frames last 20,833,333 1/3 ns; dropping the third in each buffer would lose 16,000 ns
    // over the run.
    for (int k = 0; k < 48000; ++k)
        ASSERT_TRUE(pacer.await(1000, 1000ms));
    EXPECT_EQ(clock.time - FakeClock::TimePoint{}, std::chrono::seconds(1000));
}

}  // namespace
}  // namespace simtest

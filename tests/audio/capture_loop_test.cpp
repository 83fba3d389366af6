/*
 * Tests the capture loop against a scripted device on a fake clock, so that timeouts and errors
 * need no real waiting. The device turns waits into ready frames, hands them out through reads,
 * and returns queued error codes before anything else. The fixture sets the deadline from the
 * device's clock and passes the same clock to captureFrames(), so the loop and the checks measure
 * the same time.
 */
#include "audio/capture_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <vector>

namespace audio {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A device on a fake clock: every wait lets `chunk` frames of `samples` arrive after 5 ms, and
// when the samples run out it waits the whole time asked and reports nothing ready.
class FakeDevice : public CaptureDevice {
  public:
    explicit FakeDevice(std::vector<int16_t> interleaved) : samples(std::move(interleaved)) {}

    int wait(int milliseconds) override {
        // Records how long this wait could have lasted, whatever its outcome, so that a test can
        // spot a wait reaching past the deadline.
        latestWaitEnd = std::max(latestWaitEnd, clock + std::chrono::milliseconds(milliseconds));
        if (!waitErrors.empty()) {
            // An error takes no time: the clock stands still, which lets HardErrorsFail check that
            // the loop stopped before the deadline.
            return takeFront(waitErrors);
        }
        if (remaining() == 0) {
            clock += std::chrono::milliseconds(milliseconds);
            return 0;
        }
        clock += 5ms;
        ready = std::min(ready + chunk, remaining());
        return 1;
    }
    long available() override { return ready; }
    long read(int16_t* interleaved, unsigned long frames) override {
        if (!readErrors.empty()) {
            // A failed read takes no frames, so the same samples are still ready for the next try.
            return takeFront(readErrors);
        }
        EXPECT_LE(frames, static_cast<unsigned long>(ready)) << "a read must not block";
        // `position` and `frames` count frames of two samples each, hence the factors of 2.
        std::copy_n(samples.begin() + 2 * position, 2 * frames, interleaved);
        position += frames;
        ready -= static_cast<long>(frames);
        return static_cast<long>(frames);
    }
    int recover(int error) override {
        // Keeps the codes in order, so that a test can tell the errors handed to recovery from
        // those merely retried.
        recovered.push_back(error);
        return recoverResult;
    }

    std::vector<int16_t> samples;
    long chunk = 300;
    std::deque<int> waitErrors;
    std::deque<int> readErrors;
    std::vector<int> recovered;
    int recoverResult = 0;
    Clock::time_point clock{};
    Clock::time_point latestWaitEnd{};

  private:
    long remaining() const { return static_cast<long>(samples.size() / 2 - position) - ready; }
    static int takeFront(std::deque<int>& queue) {
        const int value = queue.front();
        queue.pop_front();
        return value;
    }

    unsigned long position = 0;
    long ready = 0;
};

std::vector<int16_t> ramp(std::size_t samples) {
    std::vector<int16_t> values(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        // Gives 1, -1, 3, -3, 5, -5 and so on, so a swapped or shifted sample shows.
        values[i] = static_cast<int16_t>(i % 2 == 0 ? i + 1 : -static_cast<int>(i));
    }
    return values;
}

class CaptureLoopTest : public ::testing::Test {
  protected:
    CaptureOutcome capture(FakeDevice& device, std::chrono::milliseconds timeout) {
        // A non-zero marker, so that a tail the loop does not write is not taken for silence.
        buffer.assign(2048, 777);
        deadline = device.clock + timeout;
        return captureFrames(device, buffer, deadline, [&device] { return device.clock; });
    }

    std::vector<int16_t> buffer;
    Clock::time_point deadline;
};

TEST_F(CaptureLoopTest, GathersChunksIntoAFullBuffer) {
    // 1500 frames are on offer for a buffer of 1024, which is no multiple of the 300-frame chunk,
    // so the last read has to stop short of what is ready.
    FakeDevice device(ramp(3000));
    EXPECT_EQ(capture(device, 1000ms).result, CaptureResult::Done);
    EXPECT_EQ(buffer, std::vector<int16_t>(device.samples.begin(), device.samples.begin() + 2048));
}

TEST_F(CaptureLoopTest, ShortDeliveryTimesOutWithSilentTailAndNoLateWait) {
    // 700 frames are 1400 samples, fewer than the 2048 asked for, so the device runs dry and the
    // loop has to wait out the rest of the time.
    FakeDevice device(ramp(2 * 700));
    EXPECT_EQ(capture(device, 1000ms).result, CaptureResult::TimedOut);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 1400, device.samples.begin()));
    EXPECT_TRUE(std::all_of(buffer.begin() + 1400, buffer.end(), [](int16_t v) { return v == 0; }));
    EXPECT_GE(device.clock, deadline);
    // Waits are asked for in whole milliseconds, so a remainder rounded up may pass the deadline
    // by up to one.
    EXPECT_LE(device.latestWaitEnd, deadline + 1ms);
}

TEST_F(CaptureLoopTest, SilentDeviceGivesZerosOnceTheTimeIsUp) {
    FakeDevice device({});
    EXPECT_EQ(capture(device, 40ms).result, CaptureResult::TimedOut);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](int16_t v) { return v == 0; }));
    EXPECT_LE(device.latestWaitEnd, deadline + 1ms);
}

TEST_F(CaptureLoopTest, OverrunsAndSuspendsAreRecoveredWithoutLosingTheBuffer) {
    FakeDevice device(ramp(2048));
    device.waitErrors = {-EPIPE, -ESTRPIPE};
    device.readErrors = {-EAGAIN, -EPIPE};
    EXPECT_EQ(capture(device, 1000ms).result, CaptureResult::Done);
    EXPECT_EQ(buffer, device.samples);
    // -EAGAIN only means that nothing is ready yet, so it is not handed to recover(); the other
    // three are, in the order they occurred.
    EXPECT_EQ(device.recovered, (std::vector<int>{-EPIPE, -ESTRPIPE, -EPIPE}));
}

TEST_F(CaptureLoopTest, HardErrorsFail) {
    struct Case {
        std::deque<int> waitErrors;
        std::deque<int> readErrors;
        int recoverResult;
        int expectedError;
    };
    // In the third case the recovery itself fails: the wait reports -EPIPE, recover() answers
    // -ENODEV, and that later code, made positive, is the error expected.
    const Case cases[] = {
        {{-EIO}, {}, 0, EIO},
        {{}, {-EBADFD}, 0, EBADFD},
        {{-EPIPE}, {}, -ENODEV, ENODEV},
    };
    for (const Case& c : cases) {
        FakeDevice device(ramp(2048));
        device.waitErrors = c.waitErrors;
        device.readErrors = c.readErrors;
        device.recoverResult = c.recoverResult;
        const CaptureOutcome outcome = capture(device, 1000ms);
        EXPECT_EQ(outcome.result, CaptureResult::Failed);
        EXPECT_EQ(outcome.error, c.expectedError);
        EXPECT_LT(device.clock, deadline) << "a hard error ends the capture at once";
    }
}

}  // namespace
}  // namespace audio

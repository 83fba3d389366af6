#include "recording/wideband_replay.h"

#include <unistd.h>

#include <chrono>
#include <complex>
#include <filesystem>
#include <thread>
#include <vector>

#include "recording/recorder.h"
#include "recording/replay_receiver.h"
#include "recording_files.h"

namespace {

using recording::RecordingEnded;
using recording::WidebandReplay;
using std::chrono::milliseconds;
using std::chrono::system_clock;

// Samples that say which block they are.
std::vector<std::complex<float>> block(int n, size_t size = 64) {
    std::vector<std::complex<float>> samples(size);
    for (size_t i = 0; i < size; ++i)
        samples[i] = {n + static_cast<float>(i) / 1024, -0.25f * static_cast<float>(n)};
    return samples;
}

std::vector<std::complex<float>> readBlock(WidebandReplay& replay, size_t size = 64) {
    std::vector<std::complex<float>> samples(size);
    replay.read(samples);
    return samples;
}

recording::Metadata dongle() {
    recording::Metadata global;
    global.datatype = "cf32_le";
    global.sampleRate = 2.4e6;
    global.recorder = "velmora test";
    global.hw = "a dongle";
    global.description = "velmora sweep --range 100000000:103000000 --rbw 1000";
    global.device = recording::DeviceTraits{0.8, true};
    return global;
}

const system_clock::time_point kMidnight = system_clock::from_time_t(1798761600);  // 2027-01-01

class WidebandRecording : public rectest::RecordingFolder,
                          public ::testing::WithParamInterface<milliseconds> {};
class WidebandReplayTest : public rectest::RecordingFolder {};

// Hops at 100, 101 and 100 MHz again, and a fourth given up half way: whether its samples wait
// for the metadata (a long interval) or are written already (none), the recording holds the
// three whole hops, sample for sample, each with its frequency and time. Tuned as the sweep
// tunes, the replay reads them in order and then ends; a frequency it never had is a fault.
TEST_P(WidebandRecording, HoldsWholeHopsThatReplayInTheirOrder) {
    {
        recording::Recorder recorder(path("hops"), dongle(), GetParam());
        const double hops[] = {100e6, 101e6, 100e6, 101e6};
        for (int hop = 0; hop < 4; ++hop) {
            recorder.startCapture(hops[hop], kMidnight + milliseconds(250 * hop));
            // Past the metadata's pause (100 times its last write) without an interval, the
            // hop given up is on disk when it is taken back.
            if (hop == 3)
                std::this_thread::sleep_for(milliseconds(200));
            ASSERT_TRUE(recorder.append(block(2 * hop)));
            if (hop < 3) {
                ASSERT_TRUE(recorder.append(block(2 * hop + 1)));
            }
        }
        ASSERT_TRUE(recorder.dropCapture());
    }
    EXPECT_EQ(std::filesystem::file_size(path("hops.sigmf-data")), 3 * 2 * 64 * 8u);

    WidebandReplay replay(path("hops"));
    const recording::Metadata& meta = replay.metadata();
    EXPECT_EQ(meta.datatype, "cf32_le");
    EXPECT_EQ(meta.sampleRate, 2.4e6);
    EXPECT_EQ(meta.description, dongle().description);
    EXPECT_EQ(replay.usableFraction(), 0.8);
    EXPECT_TRUE(replay.hasDcSpike());
    ASSERT_EQ(meta.captures.size(), 3u);
    EXPECT_EQ(meta.captures[2].sampleStart, 256u);
    EXPECT_EQ(meta.captures[1].datetime, "2027-01-01T00:00:00.250Z");

    EXPECT_THROW(readBlock(replay), receiver::WidebandError);
    try {
        replay.tune(102e6);
        ADD_FAILURE() << "tuned where nothing was recorded";
    } catch (const RecordingEnded&) {
        ADD_FAILURE() << "nothing recorded is no end";
    } catch (const receiver::WidebandError& e) {
        EXPECT_NE(std::string(e.what()).find("has nothing at 102,000,000 Hz"), std::string::npos);
    }
    for (const int hop : {0, 1, 2}) {
        replay.tune(hop == 1 ? 101e6 : 100e6);
        EXPECT_EQ(readBlock(replay), block(2 * hop)) << hop;
        EXPECT_EQ(readBlock(replay), block(2 * hop + 1)) << hop;
        EXPECT_EQ(replay.readDatetime(), meta.captures[static_cast<size_t>(hop)].datetime);
    }
    // Played through: whatever the sweep tunes to next (a sweep stopped before its hop at
    // 102 MHz was recorded), the recording ends.
    EXPECT_THROW(replay.tune(100e6), RecordingEnded);
    EXPECT_THROW(replay.tune(102e6), RecordingEnded);
}

INSTANTIATE_TEST_SUITE_P(WaitingOrWritten, WidebandRecording,
                         ::testing::Values(milliseconds(60000), milliseconds(0)));

// A live view's passes are captures at one frequency that follow each other: tuned once, the
// replay reads on from one into the next, each with its time, and ends at the end of the last.
// A recording cut inside a capture is no end but a fault.
TEST_F(WidebandReplayTest, WidebandReplayReadsOnThroughALiveViewsPasses) {
    {
        recording::Recorder recorder(path("live"), dongle());
        for (int pass = 0; pass < 3; ++pass) {
            recorder.startCapture(100e6, kMidnight + std::chrono::seconds(pass));
            ASSERT_TRUE(recorder.append(block(pass)));
        }
    }
    {
        WidebandReplay replay(path("live"));
        replay.tune(100e6);
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_EQ(readBlock(replay), block(pass));
            EXPECT_EQ(replay.readDatetime(), replay.metadata().captures[pass].datetime);
        }
        EXPECT_THROW(readBlock(replay), RecordingEnded);
    }
    ASSERT_EQ(::truncate(path("live.sigmf-data").c_str(), (2 * 64 + 10) * 8), 0);
    WidebandReplay cut(path("live"));
    cut.tune(100e6);
    readBlock(cut, 128);
    try {
        readBlock(cut);
        ADD_FAILURE() << "read past the cut";
    } catch (const RecordingEnded&) {
        ADD_FAILURE() << "a recording cut short is no end";
    } catch (const receiver::WidebandError& e) {
        EXPECT_NE(std::string(e.what()).find("cut short"), std::string::npos) << e.what();
    }
}

// Each replay says which one a recording is for.
TEST_F(WidebandReplayTest, EachKindOfRecordingIsRefusedByTheOtherReplay) {
    {
        recording::Recorder narrow(path("narrow"), recording::Recorder::Description{"t", "t"});
        ASSERT_TRUE(narrow.append(std::vector<int16_t>(2048, 5), 7e6));
        recording::Recorder wide(path("wide"), dongle());
        wide.startCapture(100e6, kMidnight);
        ASSERT_TRUE(wide.append(block(1)));
    }
    try {
        WidebandReplay replay(path("narrow"));
        ADD_FAILURE() << "a 48 kHz recording replayed at a device's rate";
    } catch (const recording::RecordingError& e) {
        EXPECT_NE(std::string(e.what()).find("48,000 Hz: --rbw replays recordings at a device's "
                                             "own rate; replay it without --rbw"),
                  std::string::npos)
            << e.what();
    }
    try {
        recording::ReplayReceiver replay(path("wide"));
        ADD_FAILURE() << "a device's hops replayed as the sound card";
    } catch (const recording::RecordingError& e) {
        EXPECT_NE(std::string(e.what()).find("wide.sigmf-meta: it holds the hops of a sweep at a "
                                             "device's rate of 2,400,000 Hz, which velmora "
                                             "sweep --rbw replays"),
                  std::string::npos)
            << e.what();
    }
}

TEST(SigmfDatetime, ReadsWhatItWritesAndRefusesOtherTexts) {
    const auto when = kMidnight + std::chrono::hours(13) + milliseconds(5007);
    EXPECT_EQ(recording::datetimeText(when + std::chrono::microseconds(999)),
              "2027-01-01T13:00:05.007Z");
    EXPECT_EQ(recording::parseDatetime("2027-01-01T13:00:05.007Z"), when);
    EXPECT_EQ(recording::parseDatetime("2027-01-01T13:00:05Z"), when - milliseconds(7));
    EXPECT_EQ(recording::parseDatetime("2027-01-01T13:00:05.0079999Z"), when);
    EXPECT_EQ(recording::parseDatetime("2027-01-01T13:00:05.5Z"), when + milliseconds(493));
    for (const char* text : {"", "2027-01-01T13:00:05", "2027-01-01 13:00:05Z",
                             "2027-01-01T13:00:05.Z", "2027-01-01T13:00:05.x1Z", "27-01-01T1:0:5Z"})
        EXPECT_EQ(recording::parseDatetime(text), std::nullopt) << text;
}

}  // namespace

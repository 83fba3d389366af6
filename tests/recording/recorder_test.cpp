/*
 * Checks that the recorder writes a data file and a metadata file that fit together at each moment
 * a test looks at them. Buffers go in through append with their LO, and a change of LO starts a
 * new capture segment. The tests then read both files back, parse the metadata and compare starts,
 * frequencies and bytes. The interval given to the constructor decides how soon new segments reach
 * the metadata, and with it whether buffers are written or wait.
 */
#include "recording/recorder.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <vector>

#include "recording/replay.h"
#include "recording/replay_receiver.h"
#include "recording_files.h"

namespace {

using recording::Recorder;

// I/Q pairs in a buffer: 2048 values or 4096 bytes.
constexpr size_t kFrames = 1024;

// A buffer whose every sample says which buffer it is.
std::vector<int16_t> buffer(int n) {
    std::vector<int16_t> samples(2 * kFrames);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(n * 100 + static_cast<int>(i % 7) - (i % 2 ? 3000 : 0));
    return samples;
}

// The bytes are in the machine's own order, which matches ci16_le on a little-endian one.
std::string bytesOf(const std::vector<int16_t>& samples) {
    return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
}

class RecorderTest : public rectest::RecordingFolder {};

TEST_F(RecorderTest, EveryBufferIsWrittenWithOneSegmentPerChangeOfLo) {
    // The LO changes at buffers 2 and 3, which makes three segments. The return to 7 MHz starts a
    // new segment and does not extend the first.
    const double los[] = {7e6, 7e6, 7.024e6, 7e6, 7e6};
    std::string expected;
    {
        Recorder recorder(path("rec.sigmf-meta"), {"velmora test", "simulated receiver"},
                          std::chrono::milliseconds(0));
        for (int n = 0; n < 5; ++n) {
            ASSERT_TRUE(recorder.append(buffer(n), los[n]));
            expected += bytesOf(buffer(n));
        }
        // Counts I/Q pairs, not single values: 5120 here.
        EXPECT_EQ(recorder.samples(), 5 * kFrames);
    }
    // finish was not called: the end of the scope has to complete the pair.
    EXPECT_EQ(read(path("rec.sigmf-data")), expected);
    const recording::Metadata meta = recording::parseMetadata(read(path("rec.sigmf-meta")));
    EXPECT_EQ(meta.datatype, "ci16_le");
    EXPECT_EQ(meta.sampleRate, 48000);
    EXPECT_EQ(meta.recorder, "velmora test");
    EXPECT_EQ(meta.hw, "simulated receiver");
    ASSERT_EQ(meta.captures.size(), 3u);
    const uint64_t starts[] = {0, 2 * kFrames, 3 * kFrames};
    const double frequencies[] = {7e6, 7.024e6, 7e6};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(meta.captures[i].sampleStart, starts[i]);
        EXPECT_EQ(meta.captures[i].frequencyHz, frequencies[i]);
        // A time such as YYYY-MM-DDThh:mm:ss.sssZ, with milliseconds, has 24 characters.
        EXPECT_EQ(meta.captures[i].datetime.size(), 24u) << meta.captures[i].datetime;
    }
    // No temporary metadata is left beside the pair.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2);
}

// While segments come faster than the metadata is written, the pair on disk stays a pair: the
// buffers of segments the metadata does not list yet wait.
TEST_F(RecorderTest, BuffersOfSegmentsNotYetInTheMetadataWait) {
    // With an hour between metadata writes, no later segment is listed before finish. A name
    // without an extension gives both files theirs.
    Recorder recorder(path("sweep"), {"velmora test", "sim"}, std::chrono::hours(1));
    ASSERT_TRUE(recorder.append(buffer(0), 1e6));
    ASSERT_TRUE(recorder.append(buffer(1), 1e6));
    ASSERT_TRUE(recorder.append(buffer(2), 1.024e6));
    ASSERT_TRUE(recorder.append(buffer(3), 1.048e6));
    // The first segment is listed at once, so its two buffers are on disk. Buffer 2 opens a
    // segment that is not listed, and buffer 3 waits behind it.
    EXPECT_EQ(read(path("sweep.sigmf-data")), bytesOf(buffer(0)) + bytesOf(buffer(1)));
    EXPECT_EQ(recording::parseMetadata(read(path("sweep.sigmf-meta"))).captures.size(), 1u);

    ASSERT_TRUE(recorder.finish());
    EXPECT_EQ(read(path("sweep.sigmf-data")).size(), 4 * kFrames * 4);
    EXPECT_EQ(recording::parseMetadata(read(path("sweep.sigmf-meta"))).captures.size(), 3u);
    EXPECT_FALSE(recorder.append(buffer(4), 1e6)) << "a finished recording takes nothing more";
}

TEST_F(RecorderTest, AFileThatCannotBeMadeIsRefusedNamingIt) {
    try {
        Recorder recorder(path("no-such-folder/rec"), {"velmora test", "sim"});
        FAIL() << "made a recording in a missing folder";
    } catch (const recording::RecordingError& e) {
        EXPECT_STREQ(
            e.what(),
            (path("no-such-folder/rec.sigmf-data") + ": No such file or directory").c_str());
    }
}

TEST_F(RecorderTest, TheRecordingBeingReplayedIsNotRecordedOver) {
    {
        Recorder recorder(path("night"), {"velmora test", "sim"});
        ASSERT_TRUE(recorder.append(buffer(0), 1e6));
    }
    recording::startReplay(path("night.sigmf-meta"));
    // The refusal must come before the data file is opened for writing, which would empty it; the
    // last check compares its bytes.
    EXPECT_THROW(Recorder(path("night"), {"velmora test", "sim"}), recording::RecordingError);
    // The running replay is shared by the whole process, so it has to be ended before other tests
    // run.
    recording::stopReplay();
    EXPECT_EQ(read(path("night.sigmf-data")), bytesOf(buffer(0)));
}

// A file size limit fails the writes as a full disk does: the recording stops with the
// reason, and the pair on disk is one that replays, holding the whole samples written.
TEST_F(RecorderTest, AFullDiskStopsTheRecordingAndLeavesAValidPair) {
    constexpr rlim_t kLimit = 10 * kFrames * 4 + 1000;  // ten buffers and a part of one
    // The limit holds for a whole process, and a lowered hard limit cannot be raised again without
    // privilege, so only a child takes it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{kLimit, kLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child leaves by _exit, so this recorder's destructor does not run: the pair must be
        // valid from append and finish alone.
        Recorder recorder(path("full"), {"velmora test", "sim"}, std::chrono::milliseconds(0));
        // The failure comes with a buffer, or with the buffers still waiting at the end.
        bool written = true;
        for (int n = 0; n < 40 && written; ++n)
            written = recorder.append(buffer(n), 1e6 + 24000 * (n / 3));
        if (written)
            written = recorder.finish();
        ::_exit(written                                                            ? 4
                : recorder.error() == path("full.sigmf-data") + ": File too large" ? 0
                                                                                   : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A write beyond the limit also raises SIGXFSZ, which ends a process by default; the child
    // must come through it and exit by itself.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "3: another reason, 4: never failed";

    const std::string data = read(path("full.sigmf-data"));
    // 41960 bytes are 10490 whole samples, so the part of buffer 10 that fitted is kept.
    EXPECT_EQ(data.size(), kLimit / 4 * 4);
    std::string expected;
    for (int n = 0; n < 11; ++n)
        expected += bytesOf(buffer(n));
    EXPECT_EQ(data, expected.substr(0, data.size()));
    const recording::Metadata meta = recording::parseMetadata(read(path("full.sigmf-meta")));
    // Segments start every 3072 samples, so the last that fits is at 9216. One at 12288 would
    // point past the data.
    for (const recording::Capture& capture : meta.captures)
        EXPECT_LT(capture.sampleStart, data.size() / 4);
    // The write fails in buffer 10, and 10 / 3 = 3 steps of 24 kHz.
    EXPECT_EQ(meta.captures.back().frequencyHz, 1e6 + 24000 * 3);
    EXPECT_NO_THROW(recording::ReplayReceiver(path("full.sigmf-meta")));
}

}  // namespace

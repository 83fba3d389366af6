/*
 * Tests the ALSA sound input without a sound card, by letting ALSA's file plugin feed it samples
 * from a temporary raw file. The fixture's tests append the samples of a read to that file,
 * capture into a buffer and compare the two. A wrapper device injects an overrun, which the plugin
 * cannot produce, and a table of faulty configurations checks that open() fails with a usable
 * reason.
 */
#include "audio/alsa_sound_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace audio {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kBufferSamples = 2048;  // 1024 stereo frames

// Distinct values for every sample, left and right of opposite sign, so that a swapped, shifted
// or repeated sample shows.
std::vector<int16_t> frames(int first, std::size_t samples) {
    std::vector<int16_t> values(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        // Both samples of a frame share one number: with `first` 1 the values run 1, -1, 2, -2,
        // and 2048 samples end at 1024, -1024, so the next buffer starts at 1025.
        const int frame = first + static_cast<int>(i / 2);
        values[i] = static_cast<int16_t>(i % 2 == 0 ? frame : -frame);
    }
    return values;
}

bool allZero(std::span<const int16_t> values) {
    return std::all_of(values.begin(), values.end(), [](int16_t v) { return v == 0; });
}

// A capture PCM without a sound card: the `file` plugin reads each captured block from `infile`
// over a `null` slave. It neither paces nor signals the end of the file, so each test appends
// the samples of a read to the file before making it.
class AlsaFileInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing a file.
        infile = std::filesystem::path(::testing::TempDir()) /
                 ("velmora_audio_" + std::to_string(::getpid()) + ".raw");
        // Creates the file, or empties a leftover one, because open() fails when the infile does
        // not exist.
        std::ofstream(infile, std::ios::binary | std::ios::trunc);
        input = makeAlsaSoundInputFromConfig(
            "pcm.capture { type file slave.pcm { type null } file \"/dev/null\" infile \"" +
                infile.string() + "\" format raw }",
            "capture");
    }
    void TearDown() override {
        // The input is destroyed before the file it reads is removed.
        input.reset();
        std::filesystem::remove(infile);
    }

    void append(const std::vector<int16_t>& samples) {
        // The stream is a local, so its destructor flushes the samples to the file before the
        // capture that follows reads them.
        std::ofstream out(infile, std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    }

    std::filesystem::path infile;
    std::unique_ptr<SoundInput> input;
    // Starts non-zero, so that samples a capture leaves unwritten are not mistaken for silence.
    std::vector<int16_t> buffer = std::vector<int16_t>(kBufferSamples, 555);
};

TEST_F(AlsaFileInputTest, SuccessiveCapturesDeliverTheSamplesInOrder) {
    // The second round finds the first round's samples still in the file. They are the same values
    // in the same order, so a reopened file read from its start gives what is expected.
    for (const bool resetAfterEachBuffer : {false, true}) {
        SCOPED_TRACE(resetAfterEachBuffer ? "reset after each buffer" : "running on");
        ASSERT_TRUE(input->open(48000)) << input->lastError();
        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<int16_t> expected = frames(1 + 1024 * pass, kBufferSamples);
            append(expected);
            input->start();
            ASSERT_EQ(input->capture(buffer, 1000ms), CaptureResult::Done) << input->lastError();
            EXPECT_EQ(buffer, expected);
            if (resetAfterEachBuffer) {
                input->reset();
            }
        }
        input->close();
    }
}

// The file plugin never overruns; this device makes chosen reads fail as an overrun does and
// passes everything else, the recovery included, to the PCM's own device.
class Overruns : public CaptureDevice {
  public:
    // Owned by the test and held by reference, so that the test can read the count of recoveries
    // afterwards.
    struct Plan {
        int readsBeforeOverrun = 0;  // -1: no more overruns
        int recoveries = 0;
    };
    Overruns(CaptureDevice& pcm, Plan& plan) : pcm_(pcm), plan_(plan) {}

    int wait(int milliseconds) override { return pcm_.wait(milliseconds); }
    long available() override { return pcm_.available(); }
    long read(int16_t* interleaved, unsigned long frames) override {
        // Set to -1 before failing, so that the overrun happens once. With a start value of 1 the
        // first read passes and counts down to 0, and the second returns -EPIPE. The failing read
        // does not reach the PCM, so it takes no samples from the file.
        if (plan_.readsBeforeOverrun == 0) {
            plan_.readsBeforeOverrun = -1;
            return -EPIPE;
        }
        if (plan_.readsBeforeOverrun > 0)
            --plan_.readsBeforeOverrun;
        return pcm_.read(interleaved, frames);
    }
    int recover(int error) override {
        ++plan_.recoveries;
        return pcm_.recover(error);
    }

  private:
    CaptureDevice& pcm_;
    Plan& plan_;
};

TEST_F(AlsaFileInputTest, AnOverrunIsRecoveredAndTheCaptureGoesOnWithoutAnError) {
    Overruns::Plan plan{.readsBeforeOverrun = 1};
    // Replaces the input made by SetUp(); the last argument wraps the PCM's own device in
    // Overruns.
    input = makeAlsaSoundInputFromConfig(
        "pcm.capture { type file slave.pcm { type null } file \"/dev/null\" infile \"" +
            infile.string() + "\" format raw }",
        "capture", [&](CaptureDevice& pcm) { return std::make_unique<Overruns>(pcm, plan); });
    ASSERT_TRUE(input->open(48000)) << input->lastError();
    for (int pass = 0; pass < 3; ++pass) {
        const std::vector<int16_t> expected = frames(1 + 1024 * pass, kBufferSamples);
        append(expected);
        input->start();
        ASSERT_EQ(input->capture(buffer, 1000ms), CaptureResult::Done) << "pass " << pass;
        EXPECT_EQ(buffer, expected) << "pass " << pass;
    }
    EXPECT_EQ(plan.recoveries, 1);
    EXPECT_EQ(input->lastError(), "");
}

TEST_F(AlsaFileInputTest, EndOfTheInfileLeavesSilenceNotTheEarlierBuffer) {
    ASSERT_TRUE(input->open(48000)) << input->lastError();
    input->start();
    append(frames(1, kBufferSamples));
    ASSERT_EQ(input->capture(buffer, 1000ms), CaptureResult::Done);

    // 600 samples are 300 frames, fewer than the 1024 asked for, so the file ends in the middle of
    // the read.
    const std::vector<int16_t> head = frames(2000, 600);
    append(head);
    // The null slave delivers silence at once, so the read completes; the plugin leaves the part
    // past the end of the file untouched, and the backend's clearing makes it silence.
    EXPECT_EQ(input->capture(buffer, 1000ms), CaptureResult::Done);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), buffer.begin()));
    // The earlier capture filled these 1448 samples with non-zero values, so zeros here show that
    // they were cleared.
    EXPECT_TRUE(allZero(std::span(buffer).subspan(head.size())));
}

TEST_F(AlsaFileInputTest, CloseIsHarmlessTwiceAndOpenWorksAgain) {
    ASSERT_TRUE(input->open(48000));
    EXPECT_TRUE(input->isOpen());
    input->close();
    input->close();
    EXPECT_FALSE(input->isOpen());

    EXPECT_EQ(input->capture(buffer, 10ms), CaptureResult::Failed);
    EXPECT_TRUE(allZero(buffer));
    EXPECT_FALSE(input->lastError().empty());
    // Both calls must be tolerated on a closed input and must not keep the open() below from
    // working.
    input->reset();
    input->start();

    ASSERT_TRUE(input->open(48000)) << input->lastError();
    append(frames(7, kBufferSamples));
    input->start();
    EXPECT_EQ(input->capture(buffer, 1000ms), CaptureResult::Done);
    EXPECT_EQ(buffer, frames(7, kBufferSamples));
}

TEST(AlsaSoundInputTest, OpenFailuresLeaveTheInputClosedWithAReason) {
    struct Case {
        const char* name;
        std::unique_ptr<SoundInput> input;
        int rate;
        const char* reasonPart;
    };
    // Making an input from a bad configuration still gives an object; the reason appears only at
    // open(), where `reasonPart` must occur in lastError(). In the converter case the slave is
    // fixed at 44100 and the named converter does not exist, so 48000 cannot be reached.
    Case cases[] = {
        {"unknown device", makeAlsaSoundInput("velmora_no_such_device"), 48000,
         "velmora_no_such_device"},
        {"missing infile",
         makeAlsaSoundInputFromConfig("pcm.capture { type file slave.pcm { type null } file "
                                      "\"/dev/null\" infile \"/nonexistent/velmora.raw\" }",
                                      "capture"),
         48000, "No such file"},
        {"unreadable configuration", makeAlsaSoundInputFromConfig("pcm.capture { type", "capture"),
         48000, "configuration"},
        {"name not in the configuration",
         makeAlsaSoundInputFromConfig("pcm.other { type null }", "capture"), 48000, "capture"},
        {"rate only by a converter that is missing",
         makeAlsaSoundInputFromConfig(
             "pcm.capture { type plug slave { pcm { type null } rate 44100 } "
             "rate_converter \"velmora_none\" }",
             "capture"),
         48000, "at 48000 Hz"},
        {"no rate", makeAlsaSoundInputFromConfig("pcm.capture { type null }", "capture"), 0,
         "rate"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.input->open(c.rate));
        EXPECT_FALSE(c.input->isOpen());
        EXPECT_NE(c.input->lastError().find(c.reasonPart), std::string::npos)
            << c.input->lastError();
        // After a failed open, capture() must fail as on an input that was not opened, and close()
        // must still be allowed.
        std::vector<int16_t> buffer(kBufferSamples, 1);
        EXPECT_EQ(c.input->capture(buffer, 10ms), CaptureResult::Failed);
        c.input->close();
    }
}

}  // namespace
}  // namespace audio

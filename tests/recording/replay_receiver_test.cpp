/*
 * Checks how a recorded pair of files is replayed through the receiver's ports. A test writes the
 * metadata and data, by hand or with the Recorder, opens them with ReplayReceiver, tunes it by
 * loading a DDS word and then captures buffers of 1024 samples. The LO set that way chooses what
 * is played. Files that cannot be replayed must be refused in the constructor with a message that
 * names the file at fault. Messages during play go to a sink that the tests collect.
 */
#include "recording/replay_receiver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <numbers>
#include <vector>

#include "receiver/board_ports.h"
#include "recording/recorder.h"
#include "recording_files.h"
#include "sim/port_sequences.h"

namespace {

using recording::RecordingError;
using recording::ReplayReceiver;

constexpr size_t kFrames = 1024;

// Both arguments go into the JSON as they are: global takes the members without braces, captures a
// comma-separated list of whole objects, or nothing for an empty list.
std::string meta(const std::string& global, const std::string& captures) {
    return R"({"global": {)" + global + R"(}, "captures": [)" + captures +
           R"(], "annotations": []})";
}

// A valid start for cases that are wrong elsewhere: 4 bytes a sample at the analyzer's own rate,
// so no rate change is involved.
const std::string kGlobal = R"("core:datatype": "ci16_le", "core:sample_rate": 48000.0,
                               "core:version": "1.0.0")";

class ReplayTest : public rectest::RecordingFolder {
  protected:
    // Tunes the replay's board as the program does, the clock being 125 MHz.
    static void tune(ReplayReceiver& replay, double hz) {
        // A word rarely hits the frequency exactly: 1 MHz is 34359738.368 steps, rounded to
        // 34359738, which is 0.011 Hz low. The replay therefore has to match an LO to the nearest
        // recorded one within some tolerance.
        const auto word = static_cast<uint32_t>(std::llround(hz * 4294967296.0 / 125e6));
        simtest::loadDds(
            [&replay](int port, uint8_t value) {
                replay.request(port == 0 ? receiver::BoardPorts::kWritePort0
                                         : receiver::BoardPorts::kWritePort1,
                               value);
            },
            0, word);
    }

    static std::vector<int16_t> capture(ReplayReceiver& replay) {
        // Filled with 1 so that silence has to be written by the replay: a buffer it left alone
        // would not compare equal to zeros.
        std::vector<int16_t> buffer(2 * kFrames, 1);
        replay.capture(buffer);
        return buffer;
    }
};

struct BadFile {
    const char* what;
    // Here too "-" means that the file is not made, while an empty text would make an empty file.
    std::string metaText;
    std::string dataBytes;  // "-": no data file
    const char* message;    // what follows the file's name
    // Set when the fault lies in the data file, whose name must then start the message.
    bool namesData = false;
};

TEST_F(ReplayTest, AFileThatCannotBeReplayedIsRefusedNamingItAndWhatIsWrong) {
    const std::string oneCapture = R"({"core:sample_start": 0, "core:frequency": 7e6})";
    // 8192 zero bytes: 2048 samples as ci16_le, but 4096 as cu8.
    const std::string twoBuffers(2 * kFrames * 4, '\0');
    // Each case is wrong in one place, so that its message is the one to come. The rate 47999.5
    // keeps its fraction, as rounding would claim that 48,000 is below 48,000. Two bytes added to
    // whole samples of four leave half a sample, and a segment at 4096 lies past the 2048 samples
    // that two buffers hold.
    const BadFile cases[] = {
        {"no metadata", "-", twoBuffers, "No such file or directory"},
        {"bad JSON", R"({"global": {"core:datatype": "ci16_le",)", twoBuffers,
         "it is not valid JSON"},
        {"not an object", "[1, 2]", twoBuffers, "it is not a JSON object"},
        {"no global", R"({"captures": []})", twoBuffers, "it has no global object"},
        {"unknown datatype",
         meta(R"("core:datatype": "rf32_le", "core:sample_rate": 48000)", oneCapture), twoBuffers,
         "its datatype \"rf32_le\" is unknown: playable are cf32_le, ci16_le, ci8, cu8"},
        {"no rate", meta(R"("core:datatype": "cu8")", oneCapture), twoBuffers,
         "it has no core:sample_rate"},
        {"rate below 48 kHz",
         meta(R"("core:datatype": "cu8", "core:sample_rate": 8000)", oneCapture), twoBuffers,
         "its sample rate of 8,000 Hz is below the 48,000 Hz of the analyzer"},
        {"rate just below 48 kHz",
         meta(R"("core:datatype": "cu8", "core:sample_rate": 47999.5)", oneCapture), twoBuffers,
         "its sample rate of 47999.5 Hz is below the 48,000 Hz of the analyzer"},
        {"rate far below 1 Hz",
         meta(R"("core:datatype": "cu8", "core:sample_rate": 4.9e-324)", oneCapture), twoBuffers,
         "its sample rate of 4.94065645841247E-324 Hz is below the 48,000 Hz of the analyzer"},
        {"nesting deeper than metadata goes",
         meta(kGlobal + R"(, "x:deep": )" + std::string(100000, '[') + std::string(100000, ']'),
              oneCapture),
         twoBuffers, "its JSON nests more than 64 levels deep"},
        {"no captures", meta(kGlobal, ""), twoBuffers, "it has no capture segments"},
        {"capture without LO", meta(kGlobal, R"({"core:sample_start": 0})"), twoBuffers,
         "capture segment 1 has no core:frequency (the LO in Hz)"},
        {"negative start", meta(kGlobal, R"({"core:sample_start": -1, "core:frequency": 1})"),
         twoBuffers, "capture segment 1 has no core:sample_start (a whole number)"},
        {"captures out of order",
         meta(kGlobal, oneCapture + R"(, {"core:sample_start": 2048, "core:frequency": 1e6},
                                        {"core:sample_start": 1024, "core:frequency": 2e6})"),
         twoBuffers, "capture segment 3 starts before the one above it"},
        {"no data", meta(kGlobal, oneCapture), "-", "No such file or directory", true},
        {"data cut inside a sample", meta(kGlobal, oneCapture), twoBuffers + "ab",
         "it ends inside a sample: it is cut short", true},
        {"data shorter than the captures",
         meta(kGlobal, oneCapture + R"(, {"core:sample_start": 4096, "core:frequency": 1e6})"),
         twoBuffers,
         "it holds 2048 samples, fewer than the metadata says (a capture segment starts at "
         "sample 4096)",
         true},
        {"no samples", meta(kGlobal, oneCapture), "", "it holds no samples", true},
    };
    for (const BadFile& c : cases) {
        // A file left by the case before would hide the "-" of this one.
        std::filesystem::remove(path("bad.sigmf-meta"));
        std::filesystem::remove(path("bad.sigmf-data"));
        if (c.metaText != "-")
            write(path("bad.sigmf-meta"), c.metaText);
        if (c.dataBytes != "-")
            write(path("bad.sigmf-data"), c.dataBytes);
        const std::string file = path(c.namesData ? "bad.sigmf-data" : "bad.sigmf-meta");
        try {
            // Opened by the metadata's name in each case, also when the message must name the
            // data.
            ReplayReceiver replay(path("bad.sigmf-meta"));
            ADD_FAILURE() << c.what << ": replayed";
        } catch (const RecordingError& e) {
            // The whole message is compared, not a part of it, so a change of wording has to be
            // made here as well.
            EXPECT_EQ(e.what(), file + ": " + c.message) << c.what;
        }
    }
}

// A named pipe in place of either file is refused at once: opening one to read waits for a
// writer that never comes.
TEST_F(ReplayTest, ANamedPipeIsRefusedWithoutWaiting) {
    const std::string oneCapture = R"({"core:sample_start": 0, "core:frequency": 7e6})";
    for (const char* pipe : {"pipe.sigmf-meta", "pipe.sigmf-data"}) {
        // This also removes the pipe of the round before. Writing to it below would wait for a
        // reader and hang the test itself.
        std::filesystem::remove(path("pipe.sigmf-meta"));
        std::filesystem::remove(path("pipe.sigmf-data"));
        write(path("pipe.sigmf-meta"), meta(kGlobal, oneCapture));
        write(path("pipe.sigmf-data"), std::string(4 * kFrames, '\0'));
        // Both files are valid before one is replaced by a pipe, so the pipe is the only reason
        // left to refuse.
        std::filesystem::remove(path(pipe));
        ASSERT_EQ(::mkfifo(path(pipe).c_str(), 0600), 0);
        // In a child that an alarm ends, so that a replay that waits fails rather than hangs.
        EXPECT_EXIT(
            {
                ::alarm(10);
                try {
                    ReplayReceiver replay(path("pipe"));
                } catch (const RecordingError& e) {
                    // EXPECT_EXIT matches its pattern against the child's error output, so the
                    // message has to be printed there. Exit code 0 stands for a refusal, 1 for a
                    // replay that opened, and the alarm ends the child by a signal, which is
                    // neither.
                    std::cerr << e.what();
                    std::exit(0);
                }
                std::exit(1);
            },
            ::testing::ExitedWithCode(0), path(pipe) + ": it is not a file")
            << pipe;
    }
}

// A recorded sweep: each frequency plays its own buffers in the order recorded, again from the
// first after the last; a frequency without any plays silence, told once until one plays.
TEST_F(ReplayTest, EachFrequencyPlaysItsBuffersInOrderAndOthersAreSilentToldOnce) {
    // 1 MHz has buffers 0 and 2, and 1.024 MHz has 1, 3 and 4.
    const double los[] = {1e6, 1.024e6, 1e6, 1.024e6, 1.024e6};
    std::vector<std::vector<int16_t>> buffers;
    {
        recording::Recorder recorder(path("sweep"), {"velmora test", "sim"},
                                     std::chrono::milliseconds(0));
        for (int n = 0; n < 5; ++n) {
            buffers.emplace_back(2 * kFrames);
            // Buffer n starts at (n + 1) * 1000 and falls by 1 with each value, so two buffers
            // differ at each place and one shifted by a sample is noticed.
            for (size_t i = 0; i < buffers[n].size(); ++i)
                buffers[n][i] = static_cast<int16_t>((n + 1) * 1000 - static_cast<int>(i));
            ASSERT_TRUE(recorder.append(buffers[n], los[n]));
        }
    }
    // Opened by the data file's name; the metadata beside it is found from that.
    ReplayReceiver replay(path("sweep.sigmf-data"));
    std::vector<std::string> told;
    replay.setMessageSink([&told](const std::string& text) { told.push_back(text); });
    const std::vector<int16_t> silence(2 * kFrames, 0);

    tune(replay, 1.024e6);
    EXPECT_EQ(capture(replay), buffers[1]);
    EXPECT_EQ(capture(replay), buffers[3]);
    tune(replay, 1e6);
    EXPECT_EQ(capture(replay), buffers[0]);
    tune(replay, 1.024e6);
    // The place in 1.024 MHz was kept while 1 MHz played: buffers 1 and 3 are done, so 4 is next
    // and then 1 again.
    EXPECT_EQ(capture(replay), buffers[4]);
    EXPECT_EQ(capture(replay), buffers[1]) << "the frequency's buffers start over";
    tune(replay, 5e6);
    EXPECT_EQ(capture(replay), silence);
    EXPECT_EQ(capture(replay), silence);
    tune(replay, 1e6);
    // The silent stretch at 5 MHz does not move the place in 1 MHz either, which stood after
    // buffer 0.
    EXPECT_EQ(capture(replay), buffers[2]);
    tune(replay, 5e6);
    capture(replay);
    // Three silent buffers give two messages: one for the two on the first visit, and another
    // because 1 MHz has played since.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "The recording has nothing at 5,000,000 Hz: the replay is silent there.");
}

// Another program's recording (complex floats at 250 kHz) plays at its centre frequency, its
// rate changed: a tone 9375 Hz above the centre is a tone 9375 Hz above the LO at 48 kHz.
TEST_F(ReplayTest, AForeignRecordingPlaysAtItsCentreAtTheAnalyzersRate) {
    constexpr double kRate = 250000;
    // In 1024 samples at 48 kHz this makes exactly 9375 * 1024 / 48000 = 200 cycles, so the
    // correlation below covers whole cycles and needs no window.
    constexpr double kTone = 9375;
    std::vector<float> samples;
    for (int n = 0; n < 250000; ++n) {
        const double phase = 2 * std::numbers::pi * kTone * n / kRate;
        samples.push_back(static_cast<float>(0.5 * std::cos(phase)));
        samples.push_back(static_cast<float>(0.5 * std::sin(phase)));
    }
    write(path("tone.sigmf-data"),
          std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 4));
    write(path("tone.sigmf-meta"), meta(R"("core:datatype": "cf32_le", "core:sample_rate": 250000)",
                                        R"({"core:sample_start": 0, "core:frequency": 10000000})"));
    ReplayReceiver replay(path("tone"));
    // 0.3 Hz off is about ten steps of the DDS word and must still count as the recording's
    // frequency.
    tune(replay, 10e6 - 0.3);
    std::vector<int16_t> buffer = capture(replay);
    // Replaces the first buffer, so the one measured has others played before it.
    buffer = capture(replay);
    // The buffer's tone, by correlation with the expected one: its whole power is there.
    std::complex<double> sum = 0;
    double power = 0;
    for (size_t i = 0; i < kFrames; ++i) {
        const std::complex<double> sample(buffer[2 * i], buffer[2 * i + 1]);
        // Turning each sample back by the expected phase leaves a constant for that tone, so its
        // values add up, while other frequencies cancel out.
        sum += sample * std::polar(1.0, -2 * std::numbers::pi * kTone * i / 48000);
        power += std::norm(sample);
    }
    // The recorded amplitude of 0.5 must come out as 16383.5, give or take 1 % of full scale.
    EXPECT_NEAR(std::abs(sum) / kFrames, 0.5 * 32767, 0.01 * 32767);
    // This ratio is at most 1, and reaches it only if the buffer holds nothing but the tone. Noise
    // or a mirrored tone would lower it.
    EXPECT_NEAR(std::norm(sum) / kFrames / power, 1.0, 0.01);
}

// Complex floats that are not numbers play as 0 and are counted once: one in a thousand
// floats leaves the tone of a recording at 2.048 MHz at its level, where spread through the
// rate change's filters it would silence every buffer; a recording of nothing else plays as
// silence, and says so.
TEST_F(ReplayTest, SamplesThatAreNotNumbersPlayAsZeroAndAreCountedOnce) {
    constexpr double kRate = 2048000;
    constexpr double kTone = 9375;
    std::vector<float> samples;
    for (int n = 0; n < 204800; ++n) {
        const double phase = 2 * std::numbers::pi * kTone * n / kRate;
        samples.push_back(static_cast<float>(0.5 * std::cos(phase)));
        samples.push_back(static_cast<float>(0.5 * std::sin(phase)));
    }
    for (size_t i = 0; i < samples.size(); i += 1000)
        samples[i] = std::numeric_limits<float>::quiet_NaN();
    samples[5003] = -std::numeric_limits<float>::infinity();  // in a sample of its own
    write(path("tone.sigmf-data"),
          std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 4));
    write(path("tone.sigmf-meta"),
          meta(R"("core:datatype": "cf32_le", "core:sample_rate": 2048000)",
               R"({"core:sample_start": 0, "core:frequency": 10000000})"));
    ReplayReceiver replay(path("tone"));
    std::vector<std::string> told;
    // The sink is set after the constructor has run, so the count must not be told before that or
    // it would be lost.
    replay.setMessageSink([&told](const std::string& text) { told.push_back(text); });
    tune(replay, 10e6 - 0.3);
    // Four buffers at 48 kHz last 85 ms.
    for (int n = 0; n < 4; ++n) {  // the recording's 0.1 s, before it starts over
        const std::vector<int16_t> buffer = capture(replay);
        std::complex<double> sum = 0;
        for (size_t i = 0; i < kFrames; ++i) {
            sum += std::complex<double>(buffer[2 * i], buffer[2 * i + 1]) *
                   std::polar(1.0, -2 * std::numbers::pi * kTone * i / 48000);
        }
        // The tolerance is twice that of the test above, as the floats played as 0 take a little
        // from the tone.
        EXPECT_NEAR(std::abs(sum) / kFrames, 0.5 * 32767, 0.02 * 32767) << "buffer " << n;
    }
    // The count covers the whole recording, although the four buffers did not reach its end.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], path("tone.sigmf-data") +
                           ": not a number (NaN or infinity) in 411 of its 204,800 samples: "
                           "those play as 0.");

    const std::vector<float> nans(2 * 4 * kFrames, std::numeric_limits<float>::quiet_NaN());
    write(path("nan.sigmf-data"),
          std::string(reinterpret_cast<const char*>(nans.data()), nans.size() * 4));
    write(path("nan.sigmf-meta"), meta(R"("core:datatype": "cf32_le", "core:sample_rate": 48000)",
                                       R"({"core:sample_start": 0, "core:frequency": 10000000})"));
    ReplayReceiver silent(path("nan"));
    // Both replays report to the same list, so the first one's message has to go.
    told.clear();
    silent.setMessageSink([&told](const std::string& text) { told.push_back(text); });
    tune(silent, 10e6 - 0.3);
    // Six buffers from a recording of four: it starts over, and the samples it meets again must
    // not be told again.
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(capture(silent), std::vector<int16_t>(2 * kFrames, 0));
    // Exactly one message: the frequency is in the recording, so the one about having nothing
    // there must not come.
    EXPECT_EQ(told, std::vector<std::string>{path("nan.sigmf-data") +
                                             ": not a number (NaN or infinity) in 4,096 of its "
                                             "4,096 samples: those play as 0."});
}

}  // namespace

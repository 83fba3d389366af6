// A whole recording replayed as the receiver. The input is the metadata text, a NUL byte, and
// the data file's bytes. A recording is refused with RecordingError or plays: a few buffers
// at each of its first frequencies and one where nothing was recorded, each made into a trace's
// levels by the pass's transform.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dsp/audio_fft.h"
#include "dsp/bin_to_level.h"
#include "receiver/board_ports.h"
#include "recording/replay_receiver.h"
#include "sim/port_sequences.h"

namespace {

constexpr size_t kFrames = 1024;
constexpr double kClockHz = 125e6;

// The recording's two files, in memory where the machine has a memory file system.
const std::string& base() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path shm = "/dev/shm";
        std::filesystem::path made =
            (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
            ("velmora-fuzz-replay-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] { std::filesystem::remove_all(folder); });
        return made;
    }();
    static const std::string path = (folder / "input").string();
    return path;
}

void write(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Tunes the replay's board as the program does with the start-up clock.
void tune(recording::ReplayReceiver& replay, double hz) {
    const auto word = static_cast<uint32_t>(std::llround(hz * 4294967296.0 / kClockHz));
    simtest::loadDds(
        [&replay](int port, uint8_t value) {
            replay.request(
                port == 0 ? receiver::BoardPorts::kWritePort0 : receiver::BoardPorts::kWritePort1,
                value);
        },
        0, word);
}

void trace(const std::vector<int16_t>& interleaved) {
    std::array<int16_t, kFrames> in{};
    for (size_t i = 0; i < kFrames; ++i)
        in[i] = interleaved[2 * i];
    std::array<float, kFrames> re{};
    std::array<float, kFrames> im{};
    velmora::AudioFFT::FFT1024(in, re, im);
    std::array<int16_t, kFrames / 2> levels{};
    velmora::binsToLevels(re, im, levels, 327.67f);
    for (int16_t level : levels) {
        if (level < 0)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = std::min(input.find('\0'), input.size());
    write(base() + ".sigmf-meta", input.substr(0, split));
    write(base() + ".sigmf-data", input.substr(std::min(split + 1, input.size())));

    std::optional<recording::ReplayReceiver> replay;
    try {
        replay.emplace(base());
    } catch (const recording::RecordingError&) {
        return 0;
    }
    replay->setMessageSink([](const std::string&) {});
    std::vector<double> frequencies;
    for (const recording::Capture& capture : replay->metadata().captures) {
        if (frequencies.size() < 3 && capture.frequencyHz < kClockHz / 2 &&
            std::find(frequencies.begin(), frequencies.end(), capture.frequencyHz) ==
                frequencies.end())
            frequencies.push_back(capture.frequencyHz);
    }
    frequencies.push_back(kClockHz / 2 - 12345);
    std::vector<int16_t> buffer(2 * kFrames);
    for (double hz : frequencies) {
        tune(*replay, hz);
        for (int n = 0; n < 3; ++n) {
            replay->capture(buffer);
            trace(buffer);
        }
    }
    return 0;
}

// Recording's cost per buffer of 1024 frames (21.33 ms of I/Q): at one LO, and in a sweep that
// adds a capture segment with every buffer. Files go to the temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "recording/recorder.h"

namespace {

std::string benchPath() {
    return (std::filesystem::temp_directory_path() /
            ("velmora-bench-" + std::to_string(::getpid())))
        .string();
}

void recordBuffers(benchmark::State& state, double loStepHz) {
    std::vector<int16_t> buffer(2048);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<int16_t>(i * 37);
    const std::string path = benchPath();
    {
        recording::Recorder recorder(path, {"velmora bench", "bench"});
        double lo = 1e6;
        for (auto _ : state) {
            if (!recorder.append(buffer, lo))
                state.SkipWithError(recorder.error().c_str());
            lo += loStepHz;
        }
    }
    const recording::RecordingPaths paths = recording::recordingPaths(path);
    std::filesystem::remove(paths.meta);
    std::filesystem::remove(paths.data);
}

void BM_RecordBufferAtOneLo(benchmark::State& state) {
    recordBuffers(state, 0);
}
BENCHMARK(BM_RecordBufferAtOneLo)->Iterations(20000);

// 20000 buffers are seven minutes of sweeping, 20000 segments. The metadata is written as the
// wall clock says: here, running faster than the sound card, on fewer buffers than in a real
// sweep; the recorder keeps its writes below a hundredth of the time by itself.
void BM_RecordBufferOfASweep(benchmark::State& state) {
    recordBuffers(state, 24000);
}
BENCHMARK(BM_RecordBufferOfASweep)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();

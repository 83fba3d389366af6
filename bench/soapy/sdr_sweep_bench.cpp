// A wideband sweep paced by the device: the test SDR as an RTL-SDR dongle (2.4 MS/s, a tuner
// that settles in 5 ms, the receiver's default settling of 5 ms) at its own pace, found by the
// real libSoapySDR. "x_limit" is the wall time of a sweep over the least time its plan takes
// (HopPlan::sweepSeconds(): the hops' settling and listening); "read_ms" is the part of a sweep
// spent in the receiver's reads (the device's pace, the settling, dropping what the device held
// before a retune), the rest the tuning and the sweep's own work.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "soapy/soapy.h"
#include "wideband/wideband_sweep.h"

namespace {

using velmora::wideband::Integration;
using velmora::wideband::SweepRequest;
using velmora::wideband::WidebandSweep;
using velmora::wideband::WindowShape;

using Clock = std::chrono::steady_clock;

// A receiver that passes every call on and adds up the time its reads take.
class TimedReceiver : public receiver::WidebandReceiver {
  public:
    explicit TimedReceiver(receiver::WidebandReceiver& inner) : inner_(inner) {}
    std::string description() const override { return inner_.description(); }
    double sampleRateHz() const override { return inner_.sampleRateHz(); }
    double usableFraction() const override { return inner_.usableFraction(); }
    std::vector<receiver::FrequencyRange> frequencyRanges() const override {
        return inner_.frequencyRanges();
    }
    bool hasDcSpike() const override { return inner_.hasDcSpike(); }
    double settleSeconds() const override { return inner_.settleSeconds(); }
    void tune(double hz) override { inner_.tune(hz); }
    void read(std::span<std::complex<float>> samples) override {
        const auto start = Clock::now();
        inner_.read(samples);
        reading += Clock::now() - start;
    }
    void pause() override { inner_.pause(); }

    Clock::duration reading{};

  private:
    receiver::WidebandReceiver& inner_;
};

// The module's device as the running receiver, and its wideband face.
class Dongle {
  public:
    Dongle()
        : folder_(std::filesystem::temp_directory_path() /
                  ("velmora-sdr-sweep-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        // Only the project's module: no installed one looks for devices on the network.
        ::setenv("SOAPY_SDR_PLUGIN_PATH", SOAPY_MODULES, 1);
        ::setenv("SOAPY_SDR_ROOT", NO_SOAPY_ROOT, 1);
        const std::string scene = (folder_ / "world.scene").string();
        std::ofstream(scene) << "noise -90\nsignal 98100000 -30\nsignal 433920000 -40\n";
        soapy::startReceiver(
            {"driver=velmorasim,dongle=1,speed=1,scene=" + scene, std::chrono::microseconds(5000)});
        receiver = soapy::makeWidebandReceiver();
    }
    ~Dongle() {
        receiver.reset();
        soapy::stopReceiver();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::unique_ptr<receiver::WidebandReceiver> receiver;
};

// Arguments: the band's edges in kHz, and the transforms each hop listens for.
void sweepAtDeviceRate(benchmark::State& state) {
    Dongle dongle;
    const SweepRequest request{static_cast<double>(state.range(0)) * 1e3,
                               static_cast<double>(state.range(1)) * 1e3,
                               10e3,
                               WindowShape::BlackmanHarris,
                               0,
                               Integration::transforms(static_cast<int>(state.range(2)))};
    TimedReceiver timed(*dongle.receiver);
    WidebandSweep sweep(timed, planSweep(timed, request), request.window);
    Clock::duration took{};
    for (auto _ : state) {
        const auto start = Clock::now();
        sweep.restart();
        while (sweep.next() != WidebandSweep::Step::SweepDone) {
        }
        took += Clock::now() - start;
    }
    const double perSweep =
        std::chrono::duration<double>(took).count() / static_cast<double>(state.iterations());
    state.counters["hops"] = static_cast<double>(sweep.plan().hops().size());
    state.counters["limit_ms"] = sweep.plan().sweepSeconds() * 1e3;
    state.counters["x_limit"] = perSweep / sweep.plan().sweepSeconds();
    state.counters["read_ms"] = std::chrono::duration<double, std::milli>(timed.reading).count() /
                                static_cast<double>(state.iterations());
}

// The FM band at one transform a hop, where the time beside the settling weighs most, and at
// 32 (7 ms); the dongle's whole range (from 24.1 MHz: the first hop is tuned below the run it
// contributes, and the dongle tunes from 24 MHz). The machine's other work delays the reader's
// wake-ups, so the median of three repetitions is the figure.
BENCHMARK(sweepAtDeviceRate)
    ->ArgNames({"low_kHz", "high_kHz", "transforms"})
    ->Args({88000, 108000, 1})
    ->Args({88000, 108000, 32})
    ->Iterations(10)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(sweepAtDeviceRate)
    ->ArgNames({"low_kHz", "high_kHz", "transforms"})
    ->Args({24100, 1700000, 1})
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <numbers>
#include <optional>
#include <sstream>
#include <thread>

#include "logging/logging_commands.h"
#include "logging/power_csv.h"
#include "logging/wideband_logger.h"
#include "recording/recorder.h"
#include "recording/wideband_replay.h"
#include "support/test_folder.h"

namespace velmora::logging {
namespace {

namespace fs = std::filesystem;

// `velmora sweep --demo --rbw ...` in this process.
class WidebandLog : public ::testing::Test {
  protected:
    // The sweep keeps FFTW's wisdom in the configuration folder: the test's own.
    WidebandLog() : folder_(apptest::testFolder("velmora-wideband-log")) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        if (const char* config = std::getenv("XDG_CONFIG_HOME"))
            config_ = config;
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    }
    ~WidebandLog() override {
        if (config_)
            ::setenv("XDG_CONFIG_HOME", config_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
    std::optional<std::string> config_;  // as it was
};

// The 2.4 MHz dongle at RBW 2 kHz: 2048-point transforms, bins of 1171.875 Hz from LOW up.
// Carriers on the centres of bins 100, 900 and 2500 (in the first, second and fourth hops)
// peak in exactly those bins of their rows, well above the rest.
TEST_F(WidebandLog, RowsTileTheRangeHopByHopAndCarriersPeakInTheirBins) {
    constexpr double kLow = 100e6;
    constexpr double kHigh = 103e6;
    constexpr double kBin = 2.4e6 / 2048;
    const int carriers[] = {100, 900, 2500};
    std::ofstream scene(path("hops.scene"));
    for (const int bin : carriers)
        scene << "signal " << std::setprecision(15) << kLow + (bin + 0.5) * kBin << " -30\n";
    scene.close();
    ::testing::internal::CaptureStderr();
    const int status =
        sweepCommand({"--demo", "--scene", path("hops.scene"), "--range", "100M:103M", "--rbw",
                      "2k", "--transforms", "4", "--count", "1", "--out", path("log.csv")},
                     fs::read_symlink("/proc/self/exe").parent_path().string());
    const std::string told = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0) << told;

    const std::vector<PowerRow> rows = readLog(path("log.csv"));
    ASSERT_EQ(rows.size(), 4u);  // 2560 bins, 816 a hop
    EXPECT_EQ(rows.front().lowHz, kLow);
    for (size_t i = 0; i < rows.size(); ++i) {
        const PowerRow& row = rows[i];
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_EQ(row.lowHz, rows[i - 1].highHz);
        }
        EXPECT_EQ(row.stepHz, std::round(kBin * 100) / 100);
        EXPECT_EQ(row.samples, 4 * 2048);
        EXPECT_EQ(row.levels.size(), i < 3 ? 816u : 2560u - 3 * 816);
        EXPECT_EQ(row.time, rows.front().time);  // one pass, one time
    }
    EXPECT_EQ(rows.back().highHz, std::round(kLow + 2560 * kBin));
    EXPECT_GE(rows.back().highHz, kHigh);

    for (const int bin : carriers) {
        SCOPED_TRACE(bin);
        const PowerRow& row = rows[static_cast<size_t>(bin / 816)];
        const auto loudest = std::max_element(row.levels.begin(), row.levels.end());
        EXPECT_EQ(loudest - row.levels.begin(), bin % 816);
        std::vector<double> sorted = row.levels;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_GT(*loudest - sorted[sorted.size() / 2], 30);
    }
}

// A receiver of 1 MS/s with a carrier at 100 kHz that is lost at a chosen read.
class FadingDevice : public receiver::WidebandReceiver {
  public:
    explicit FadingDevice(int lostAtRead = 0, std::chrono::milliseconds readTime = {})
        : lostAtRead_(lostAtRead), readTime_(readTime) {}

    std::string description() const override { return "a test SDR"; }
    double sampleRateHz() const override { return 1e6; }
    double usableFraction() const override { return 0.9; }
    std::vector<receiver::FrequencyRange> frequencyRanges() const override { return {{0, 1e9}}; }
    bool hasDcSpike() const override { return true; }
    double settleSeconds() const override { return 0; }
    void tune(double hz) override { tunedHz_ = hz; }
    void read(std::span<std::complex<float>> samples) override {
        if (++reads_ == lostAtRead_)
            throw receiver::WidebandError("the test SDR is gone");
        std::this_thread::sleep_for(readTime_);
        for (std::complex<float>& sample : samples) {
            phase_ += 2 * std::numbers::pi * (100e3 - tunedHz_) / 1e6;
            noise_ = noise_ * 1103515245u + 12345u;
            sample = std::polar(0.5f, static_cast<float>(phase_)) +
                     std::complex<float>(static_cast<float>(noise_ >> 16) / 65536e3f, 0);
        }
    }
    void pause() override { ++pauses_; }

    int reads() const { return reads_; }
    int pauses() const { return pauses_; }

  private:
    int lostAtRead_;
    std::chrono::milliseconds readTime_;  // a read takes this long, as a paced device's
    int reads_ = 0;
    int pauses_ = 0;
    double tunedHz_ = 0;
    double phase_ = 0;
    uint32_t noise_ = 1;
};

// 60 kHz to 190 kHz at 1 MS/s, 1024 points, 48 bins a hop: 3 hops of 30 transforms, read 9,
// 9, 9 and 3 at a time.
wideband::HopPlan testPlan(const receiver::WidebandReceiver& device) {
    wideband::SweepRequest request;
    request.lowHz = 60e3;
    request.highHz = 190e3;
    request.rbwHz = 1500;
    request.crop = 0.9;
    request.integration = wideband::Integration::transforms(30);
    return wideband::planSweep(device, request);
}

struct LogRun {
    int status = 0;
    std::vector<PowerRow> rows;
    std::string out;
    std::string messages;
};

LogRun logOn(
    receiver::WidebandReceiver& device, BandLogger::Limits limits, recording::Recorder* recorder,
    const recording::WidebandReplay* replay = nullptr,
    std::function<bool()> interrupted = [] { return false; }) {
    wideband::WidebandSweep sweep(device, testPlan(device), wideband::WindowShape::Hann);
    std::ostringstream out;
    std::ostringstream messages;
    WidebandLogger logger(device, sweep, limits, out, messages, std::move(interrupted));
    if (recorder)
        logger.recordTo(*recorder);
    if (replay)
        logger.takeTimesFrom(*replay);
    LogRun run;
    run.status = logger.run();
    run.rows = logger.rows();
    run.out = out.str();
    run.messages = messages.str();
    return run;
}

recording::Metadata deviceMetadata(const receiver::WidebandReceiver& device) {
    recording::Metadata global;
    global.datatype = "cf32_le";
    global.sampleRate = device.sampleRateHz();
    global.recorder = "test";
    global.device = recording::DeviceTraits{device.usableFraction(), device.hasDcSpike()};
    return global;
}

// A device lost in the middle of the second hop of the second pass: the log keeps the four
// rows done, whole, and ends as a fault with the device's word; the recording keeps their four
// hops and not the half one, and replays to the same four rows, times and all, and to its end.
TEST_F(WidebandLog, ALostDeviceEndsTheLogWithWholeRowsAndWholeHopsRecorded) {
    ASSERT_EQ(testPlan(FadingDevice()).hops().size(), 3u);
    FadingDevice device(3 * 4 + 4 + 2);
    LogRun live;
    {
        recording::Recorder recorder(path("lost"), deviceMetadata(device));
        live = logOn(device, {std::nullopt, std::nullopt, 0}, &recorder);
    }
    EXPECT_EQ(live.status, 1);
    EXPECT_EQ(live.messages, "velmora sweep: the test SDR is gone\n");
    ASSERT_EQ(live.rows.size(), 4u);
    EXPECT_EQ(std::count(live.out.begin(), live.out.end(), '\n'), 4);
    EXPECT_EQ(live.out.back(), '\n');
    EXPECT_EQ(live.rows[3].lowHz, live.rows[0].lowHz);  // the second pass began
    for (const PowerRow& row : live.rows) {
        const auto loudest = std::max_element(row.levels.begin(), row.levels.end());
        const double hz =
            row.lowHz + (static_cast<double>(loudest - row.levels.begin()) + 0.5) * row.stepHz;
        if (row.lowHz <= 100e3 && 100e3 < row.highHz) {
            EXPECT_NEAR(hz, 100e3, row.stepHz);
        }
    }

    recording::WidebandReplay replay(path("lost"));
    EXPECT_EQ(replay.metadata().captures.size(), 4u);
    const LogRun replayed = logOn(replay, {std::nullopt, std::nullopt, 0}, nullptr, &replay);
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(replayed.out, live.out);
    EXPECT_NE(replayed.messages.find("the recording ends"), std::string::npos) << replayed.messages;
}

// Ctrl-C between two blocks of a hop: the log ends at once without the half row, and the
// recording without the half hop.
TEST_F(WidebandLog, AnInterruptInsideAHopLeavesNeitherHalfARowNorHalfAHop) {
    FadingDevice device;
    LogRun live;
    {
        recording::Recorder recorder(path("stopped"), deviceMetadata(device));
        live = logOn(device, {std::nullopt, std::nullopt, 0}, &recorder, nullptr,
                     [&device] { return device.reads() >= 4 + 2; });
    }
    EXPECT_EQ(live.status, 0);
    EXPECT_EQ(live.messages, "");
    EXPECT_EQ(live.rows.size(), 1u);
    EXPECT_EQ(device.reads(), 6);
    const recording::WidebandReplay replay(path("stopped"));
    ASSERT_EQ(replay.metadata().captures.size(), 1u);
    EXPECT_EQ(replay.captureSamples(0), 30u * 1024);
}

// A pass of many hops can outlast the duration: the log ends after the hop under way, whole.
TEST_F(WidebandLog, ADurationEndsTheLogAfterTheHopUnderWay) {
    FadingDevice device(0, std::chrono::milliseconds(20));
    const LogRun run = logOn(device, {std::nullopt, 0.05, 0}, nullptr);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.rows.size(), 1u);  // of 3 hops a pass
    EXPECT_EQ(device.reads(), 4);
}

// Waiting for the next pass, the receiver is let go, so that it does not buffer and drop; not
// after the last pass, and not without an interval.
TEST_F(WidebandLog, TheReceiverPausesBetweenPassesOnlyForAnInterval) {
    for (const double interval : {0.0, 0.05}) {
        FadingDevice device;
        const LogRun run = logOn(device, {2, std::nullopt, interval}, nullptr);
        EXPECT_EQ(run.rows.size(), 6u);
        EXPECT_EQ(device.pauses(), interval > 0 ? 1 : 0) << interval;
    }
}

}  // namespace
}  // namespace velmora::logging

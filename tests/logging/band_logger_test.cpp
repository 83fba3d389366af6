#include "logging/band_logger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "instrument/instrument.h"
#include "logging/logging_commands.h"
#include "logging/power_csv.h"
#include "sim/simulation.h"
#include "support/app_fakes.h"
#include "support/test_folder.h"

namespace velmora::logging {
namespace {

namespace fs = std::filesystem;

// `velmora sweep --demo` in this process, on the control libraries of the test's folder.
class BandLog : public ::testing::Test {
  protected:
    BandLog() : folder_(apptest::testFolder("velmora-log")) {
        fs::create_directories(folder_);
        std::ofstream(folder_ / "band.scene") << "signal 3333333 -30\n"
                                                 "signal 14100000 -35\n"
                                                 "signal 29000000 -40\n";
    }
    ~BandLog() override { fs::remove_all(folder_); }

    int sweep(std::vector<std::string> args) {
        args.insert(args.begin(), {"--demo", "--scene", (folder_ / "band.scene").string()});
        return sweepCommand(args, fs::read_symlink("/proc/self/exe").parent_path().string());
    }

    std::string out() const { return (folder_ / "log.csv").string(); }

    fs::path folder_;
};

TEST_F(BandLog, CarriersLandInTheirColumnsAndRowsAreCroppedToTheRange) {
    ASSERT_EQ(sweep({"--range", "1M:30M", "--count", "1", "--out", out()}), 0);
    const std::vector<PowerRow> rows = readLog(out());
    ASSERT_EQ(rows.size(), 3u);  // 12,288,000 Hz a sweep
    EXPECT_EQ(rows.front().lowHz, 1000000);
    EXPECT_EQ(rows[1].lowHz, rows[0].highHz);
    EXPECT_EQ(rows[2].lowHz, rows[1].highHz);
    EXPECT_EQ(rows.back().highHz, 29992000);  // the last whole point below 30 MHz
    for (const PowerRow& row : rows) {
        EXPECT_EQ(row.stepHz, 24000);
        EXPECT_EQ(row.levels.size(), std::lround((row.highHz - row.lowHz) / row.stepHz));
        EXPECT_EQ(row.time, rows.front().time);  // one pass, one time
    }
    for (double hz : {3333333.0, 14100000.0, 29000000.0}) {
        const auto row = std::find_if(rows.begin(), rows.end(), [hz](const PowerRow& r) {
            return r.lowHz <= hz && hz < r.highHz;
        });
        ASSERT_NE(row, rows.end());
        const double column = (hz - row->lowHz) / row->stepHz;
        const auto first = row->levels.begin() + std::max(0L, std::lround(column) - 1);
        const auto loudest = std::max_element(first, first + 3);
        EXPECT_NEAR(loudest - row->levels.begin(), column, 1.0) << hz;
        EXPECT_GT(*loudest, -60) << hz;
    }
}

// Carriers in the middle of a point of the first step, of the second and further up, in each
// wide span's log, in phase and in quadrature: each is loud in its own column and nowhere else.
TEST_F(BandLog, EveryWideSpanLogsItsFirstStepsInTheirTrueColumns) {
    constexpr double kLow = 7000000;
    const char* names[] = {"12.2M", "6.14M", "3.07M", "1.53M", "768k", "384k", "192k"};
    for (const bool quadrature : {false, true}) {
        for (size_t n = 0; n < wideSpans().size(); ++n) {
            const SpanInfo& span = wideSpans()[n];
            SCOPED_TRACE(std::string(names[n]) + (quadrature ? " in quadrature" : ""));
            const double step = span.sweepPointHz();
            const int columns[] = {span.pointsPerStep / 2, span.pointsPerStep * 3 / 2, 300};
            std::ofstream scene(folder_ / "band.scene");
            for (int column : columns)
                scene << "signal " << kLow + (column + 0.5) * step << " -30\n";
            scene.close();
            std::vector<std::string> args = {
                "--range", std::to_string(kLow) + ":" + std::to_string(kLow + 400 * step),
                "--span",  names[n],
                "--count", "1",
                "--out",   out()};
            if (quadrature)
                args.push_back("--quadrature");
            ASSERT_EQ(sweep(args), 0);
            const std::vector<PowerRow> rows = readLog(out());
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].lowHz, kLow);
            ASSERT_EQ(rows[0].levels.size(), 400u);
            std::vector<int> loud;
            for (size_t column = 0; column < rows[0].levels.size(); ++column) {
                if (rows[0].levels[column] > -60)
                    loud.push_back(static_cast<int>(column));
            }
            EXPECT_EQ(loud, std::vector<int>(std::begin(columns), std::end(columns)));
        }
    }
}

TEST_F(BandLog, NarrowSpanLogsInItsOwnSteps) {
    ASSERT_EQ(sweep({"--range", "3.3M:3.4M", "--span", " 192 KHz", "--count", "2", "--out", out()}),
              0);
    const std::vector<PowerRow> rows = readLog(out());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].stepHz, 375);
    EXPECT_EQ(rows[0].levels.size(), 266u);  // whole 375 Hz points in 100,000 Hz
    const int column = static_cast<int>((3333333 - rows[0].lowHz) / 375);
    EXPECT_GT(rows[1].levels[column], -60);
}

TEST_F(BandLog, WithoutASpanTheNarrowestWhoseSweepHoldsTheRangeLogsIt) {
    const struct {
        const char* range;
        double stepHz;
        size_t levels;
        const char* said;
    } cases[] = {
        {"7M:7.01M", 375, 26, "the 192 KHz span (375 Hz a point)"},
        {"3.3M:3.4M", 375, 266, "the 192 KHz span (375 Hz a point)"},
        {"3M:5M", 6000, 333, "the 3.07 MHz span (6,000 Hz a point)"},
        // From 0 Hz: the LO box holds "0", which is a frequency.
        {"0:1M", 3000, 333, "the 1.53 MHz span (3,000 Hz a point)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(sweep({"--range", c.range, "--count", "1", "--out", out()}), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        const std::vector<PowerRow> rows = readLog(out());
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].stepHz, c.stepHz);
        EXPECT_EQ(rows[0].levels.size(), c.levels);
    }
}

// In quadrature the log has the same rows and a carrier reads its level.
TEST_F(BandLog, QuadratureLogsTheSameRows) {
    const std::string quadrature = (folder_ / "quadrature.csv").string();
    ASSERT_EQ(sweep({"--range", "3.3M:3.4M", "--span", "192k", "--count", "1", "--out", out()}), 0);
    ASSERT_EQ(sweep({"--range", "3.3M:3.4M", "--span", "192k", "--quadrature", "--count", "1",
                     "--out", quadrature}),
              0);
    const std::vector<PowerRow> inPhase = readLog(out());
    const std::vector<PowerRow> rows = readLog(quadrature);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(inPhase.size(), 1u);
    EXPECT_EQ(rows[0].lowHz, inPhase[0].lowHz);
    EXPECT_EQ(rows[0].highHz, inPhase[0].highHz);
    EXPECT_EQ(rows[0].stepHz, inPhase[0].stepHz);
    ASSERT_EQ(rows[0].levels.size(), inPhase[0].levels.size());
    // The -30 dBFS carrier at its level (the in-phase image merge, comparing bins up to one
    // apart, reads it 2.6 dB low here).
    const auto column = static_cast<size_t>((3333333 - rows[0].lowHz) / 375);
    EXPECT_NEAR(rows[0].levels[column], -30.5, 1.0);
}

TEST_F(BandLog, CommandLinesThatCannotBeUsedEndWithStatusTwo) {
    EXPECT_EQ(sweep({"--range", "1M:30M", "--span", "5M", "--out", out()}), 2);
    EXPECT_EQ(sweep({"--range", "1M:124M", "--out", out()}), 2);  // beyond the DDS clock
    EXPECT_EQ(sweep({"--range", "1M:30M", "--out", "/nonexistent/log.csv"}), 2);
    EXPECT_EQ(sweep({"--range", "1M:30M", "--out", folder_.string()}), 2);
    EXPECT_EQ(sweep({"--range", "1M:30M", "--png", "/nonexistent/log.png"}), 2);
    EXPECT_EQ(sweep({"--range", "30M:1M"}), 2);
    // No whole point of the span lies within the range.
    EXPECT_EQ(sweep({"--range", "7M:7.01M", "--span", "12.2M", "--out", out()}), 2);
    EXPECT_EQ(sweep({"--range", "7M:7.0003M", "--out", out()}), 2);
    EXPECT_FALSE(fs::exists(out()));
}

// A sound input that does not open ends the log with status 1 at once; the window's Run would
// wait for a user to click Stop.
TEST(BandLogger, ASoundInputThatDoesNotOpenEndsTheLogAsAFault) {
    sim::startSimulation(sim::defaultScene(), false);
    const std::string folder = fs::read_symlink("/proc/self/exe").parent_path().string();
    LoggingHost host;
    auto sound = std::make_shared<apptest::FakeSoundInput::Shared>();
    sound->opens = false;
    InstrumentSetup setup;
    setup.programFolder = folder;
    setup.hardware = sim::kTransportName;
    setup.soundInput = [sound] { return std::make_unique<apptest::FakeSoundInput>(sound); };
    Instrument window(host, std::move(setup));
    std::ostringstream out;
    const auto started = std::chrono::steady_clock::now();
    // Gives up after a while, so that a log that waits forever fails instead of hanging.
    BandLogger logger(
        window, host, planLog(wideSpans()[0], 1e6, 30e6), {1, std::nullopt, 0}, out, [started] {
            return std::chrono::steady_clock::now() - started > std::chrono::seconds(20);
        });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(logger.run(), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Wave input device did not open!"),
              std::string::npos);
    EXPECT_EQ(out.str(), "");
    EXPECT_GE(sound->openCount, 1);
}

// The progress line is rewritten in place; what stays on the terminal is its last state.
TEST(BandLogger, TheProgressEndsOnThePassesDone) {
    sim::startSimulation(sim::defaultScene(), false);
    LoggingHost host;
    InstrumentSetup setup;
    setup.programFolder = fs::read_symlink("/proc/self/exe").parent_path().string();
    setup.hardware = sim::kTransportName;
    setup.soundInput = [] { return sim::makeSoundInput(); };
    Instrument window(host, std::move(setup));
    std::ostringstream out;
    std::ostringstream progress;
    BandLogger logger(window, host, planLog(wideSpans()[6], 7e6, 7.1e6), {3, std::nullopt, 0}, out,
                      [] { return false; });
    logger.showProgressOn(progress);
    ASSERT_EQ(logger.run(), 0);
    const std::string shown = progress.str();
    EXPECT_EQ(shown.substr(shown.rfind('\r') + 1), "\033[K3 passes done of 3\n");
}

TEST_F(BandLog, HeatmapOfAMalformedLogNamesTheLine) {
    std::ofstream(out()) << "2019-08-09, 10:13:51, 1, 2, 1, 16, -3\nnot a row\n";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(heatmapCommand({out(), (folder_ / "h.png").string()}), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("log.csv:2: "), std::string::npos);
    EXPECT_EQ(heatmapCommand({out()}), 2);
}

}  // namespace
}  // namespace velmora::logging

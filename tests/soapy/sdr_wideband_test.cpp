#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "receivers/receiver_choice.h"
#include "sdr_window.h"
#include "soapy/soapy.h"
#include "wideband/wideband_sweep.h"

namespace sdrtest {
namespace {

using velmora::wideband::HopPlan;
using velmora::wideband::Integration;
using velmora::wideband::planSweep;
using velmora::wideband::SweepRequest;
using velmora::wideband::WidebandSweep;
using velmora::wideband::WindowShape;

// A carrier on a bin's centre reads this far below its dBFS with Blackman-Harris, as on the
// 48 kHz path; between two bins it loses up to 0.83 dB more.
constexpr double kBlackmanHarrisGainDb = -0.53;

SweepRequest tenKilohertz(double lowHz, double highHz) {
    return {lowHz, highHz, 10e3, WindowShape::BlackmanHarris, 0, Integration::transforms(4)};
}

std::string signalLine(double hz, double dbfs) {
    return "signal " + std::to_string(hz) + " " + std::to_string(dbfs) + "\n";
}

void runSweep(WidebandSweep& sweep) {
    while (sweep.next() != WidebandSweep::Step::SweepDone) {
    }
}

// The centre of a sweep's output bin.
double binCentreHz(const HopPlan& plan, double bin) {
    return plan.startHz() + (bin + 0.5) * plan.binHz();
}

// The highest bin within `bins` bins of `hz`: its level and its centre.
struct Found {
    float level;
    double hz;
};
Found highestNear(const WidebandSweep& sweep, double hz, int bins) {
    const HopPlan& plan = sweep.plan();
    const int at = static_cast<int>(std::floor((hz - plan.startHz()) / plan.binHz()));
    Found found{-1e9f, 0};
    for (int k = std::max(at - bins, 0); k <= std::min(at + bins, plan.outputBins() - 1); ++k) {
        const float level = sweep.levels()[static_cast<size_t>(k)];
        if (level > found.level)
            found = {level, binCentreHz(plan, k)};
    }
    return found;
}

// The test SDR used at its own rate, alone or beside the window's narrow spans. Its clock runs
// at the wall clock's pace: at 2.4 MS/s a faster one outruns the module's making of samples in
// a Debug build, and a read that first drops what the device holds would hardly catch up.
class WidebandSdr : public SdrWindow {
  protected:
    ~WidebandSdr() override {
        face.reset();
        if (!session)
            soapy::stopReceiver();
    }

    // The module's device on `sceneText` as the receiver, without a window, and its face.
    receiver::WidebandReceiver& startDevice(
        const std::string& sceneText, const std::string& extra = ",dongle=1",
        std::chrono::microseconds settle = std::chrono::microseconds(5000), double speed = 1) {
        face.reset();
        soapy::startReceiver({deviceArgs(sceneText, extra, speed), settle});
        face = soapy::makeWidebandReceiver();
        return *face;
    }

    // The plan of `request` on the dongle, for placing a scene's carriers before its device
    // opens.
    HopPlan planOf(const SweepRequest& request) {
        HopPlan plan = planSweep(startDevice("noise -90\n"), request);
        face.reset();
        soapy::stopReceiver();
        return plan;
    }

    std::unique_ptr<receiver::WidebandReceiver> face;
};

// Carriers at odd places across the dongle's range, each swept in a band of its own.
TEST_F(WidebandSdr, FindsCarriersAcrossTheDongleRangeInTheirBinsAtTheirLevels) {
    struct Carrier {
        double hz;
        double dbfs;
        double lowHz;  // the band swept
        double highHz;
    };
    const Carrier carriers[] = {
        // The first hop is tuned below the run it contributes, within the dongle's range.
        {24.2e6, -30, 24.1e6, 26e6},   {93.123456e6, -35, 87.5e6, 108e6},
        {433.92e6, -40, 430e6, 440e6}, {999.99e6, -45, 998e6, 1002e6},
        {1090e6, -50, 1085e6, 1095e6}, {1699.9e6, -55, 1695e6, 1700e6},
    };
    for (const Carrier& c : carriers) {
        SCOPED_TRACE(testing::Message() << "carrier at " << c.hz << " Hz");
        // A scene file stops at 1 GHz: the module shifts the carriers above.
        const double shiftHz = c.hz > 1e9 ? 1e9 : 0;
        startDevice("noise -90\n" + signalLine(c.hz - shiftHz, c.dbfs),
                    ",dongle=1,shift_hz=" + std::to_string(shiftHz));
        const SweepRequest request = tenKilohertz(c.lowHz, c.highHz);
        WidebandSweep sweep(*face, planSweep(*face, request), request.window);
        runSweep(sweep);
        const Found found = highestNear(sweep, c.hz, 3);
        EXPECT_LE(std::abs(found.hz - c.hz), sweep.plan().rbwHz());
        EXPECT_NEAR(found.level, c.dbfs + kBlackmanHarrisGainDb - 0.42, 0.5);
    }
}

// Carriers on the boundary between two hops' bins and across the bins of one hop, with a DC
// spike far above the noise at every tuning.
TEST_F(WidebandSdr, LevelsHoldAtAHopBoundaryAndAcrossAHopAndTheDcSpikeNeverShows) {
    const SweepRequest request = tenKilohertz(430e6, 440e6);
    const HopPlan plan = planOf(request);
    ASSERT_GT(plan.hops().size(), 4u);
    const double boundaryHz = plan.startHz() + plan.hops()[2].outputBin * plan.binHz();
    const velmora::wideband::Hop& across = plan.hops()[3];
    std::vector<double> acrossHz;
    for (int k = 0; k < across.bins; k += across.bins / 8)
        acrossHz.push_back(binCentreHz(plan, across.outputBin + k));
    acrossHz.push_back(binCentreHz(plan, across.outputBin + across.bins - 1));

    std::string scene = "noise -90\ndc -20\n" + signalLine(boundaryHz, -30);
    for (const double hz : acrossHz)
        scene += signalLine(hz, -40);
    startDevice(scene);
    WidebandSweep sweep(*face, planSweep(*face, request), request.window);
    runSweep(sweep);

    EXPECT_NEAR(highestNear(sweep, boundaryHz, 1).level, -30 + kBlackmanHarrisGainDb, 1.0);
    std::vector<float> levels;
    for (const double hz : acrossHz)
        levels.push_back(highestNear(sweep, hz, 0).level);
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LT(*high - *low, 1.0);
    EXPECT_NEAR(*low, -40 + kBlackmanHarrisGainDb, 0.5);

    // Away from the carriers' main lobes only noise: no hop shows its tuning's DC spike.
    std::vector<double> carriers = acrossHz;
    carriers.push_back(boundaryHz);
    for (int k = 0; k < plan.outputBins(); ++k) {
        const double hz = binCentreHz(plan, k);
        const bool nearCarrier = std::any_of(carriers.begin(), carriers.end(), [&](double c) {
            return std::abs(c - hz) <= 5 * plan.binHz();
        });
        if (!nearCarrier) {
            ASSERT_LT(sweep.levels()[static_cast<size_t>(k)], -80) << "at " << hz << " Hz";
        }
    }
}

// The same carrier through the narrow spans' 1024-point transform at 48 kHz and through a live
// view at the device's own rate, both with Blackman-Harris, also where the attenuator's setting
// is partly taken off the samples (the gain moves in 2 dB steps). The narrow spans come back
// at their rate afterwards.
TEST_F(WidebandSdr, LevelsAgreeWithTheNarrowSpansOfTheSameDevice) {
    const SweepRequest request = tenKilohertz(99.9e6, 100.3e6);
    const HopPlan plan = planOf(request);
    ASSERT_TRUE(plan.liveView());
    const double carrierHz = binCentreHz(plan, plan.outputBins() / 2);
    constexpr double kOffset = 12000;  // a bin's centre of the narrow spans
    startSdr("noise -100\n" + signalLine(carrierHz, -30), ",dongle=1",
             std::chrono::microseconds(5000), 1);
    setLo(std::round(carrierHz - kOffset));
    face = soapy::makeWidebandReceiver();
    for (const int attenuationDb : {0, 11}) {
        SCOPED_TRACE(testing::Message() << "attenuator at " << attenuationDb << " dB");
        panel->setText("Text12", std::to_string(attenuationDb));
        panel->click("Command22");
        sdrPasses(2);
        const double narrow = levelDb(peakNear(kOffset / e2e::kBinHz, 1));
        EXPECT_NEAR(narrow, -30 - attenuationDb + kBlackmanHarrisGainDb, 0.5);

        WidebandSweep sweep(*face, planSweep(*face, request), request.window);
        runSweep(sweep);
        EXPECT_NEAR(highestNear(sweep, carrierHz, 1).level, narrow, 0.5);

        st().Shown.levels.fill(0);
        sdrPasses(2);
        EXPECT_NEAR(levelDb(peakNear(kOffset / e2e::kBinHz, 1)), narrow, 0.5);
    }
}

// While a sweep has the device, the window's LO moves nothing; the narrow spans then come
// back at that LO.
TEST_F(WidebandSdr, TheWindowsLoWaitsWhileTheWidebandUseHasTheDevice) {
    const SweepRequest request = tenKilohertz(99.9e6, 100.3e6);
    const HopPlan plan = planOf(request);
    const double carrierHz = binCentreHz(plan, plan.outputBins() / 2);
    startSdr("noise -100\n" + signalLine(carrierHz, -30), ",dongle=1",
             std::chrono::microseconds(5000), 1);
    setLo(std::round(carrierHz - 12000));
    sdrPasses(1);
    face = soapy::makeWidebandReceiver();
    WidebandSweep sweep(*face, planSweep(*face, request), request.window);
    runSweep(sweep);
    const float before = highestNear(sweep, carrierHz, 1).level;

    setLo(std::round(carrierHz - 6000));
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
    runSweep(sweep);
    EXPECT_NEAR(highestNear(sweep, carrierHz, 1).level, before, 0.5);

    st().Shown.levels.fill(0);
    sdrPasses(2);
    EXPECT_NEAR(sdr()->tunedHz().value(), std::round(carrierHz - 6000), 0.03);
    EXPECT_NEAR(levelDb(peakNear(6000 / e2e::kBinHz, 1)), before, 0.5);
}

struct WidebandSettleCase {
    int moduleSettleUs;  // how long the test device's tuner takes
    int settleUs;        // the receiver's settling time
    bool smear;
};

class WidebandSettling : public WidebandSdr,
                         public ::testing::WithParamInterface<WidebandSettleCase> {};

// A strong carrier in one hop must not show in the next, whose samples would then have been
// taken before the tuner moved; without settling it does, which shows that the test sees a
// smear where there is one. The device's clock runs at half speed here, so that the samples it
// records while the sweep works on a hop stay well short of its tuner's settling time, also in
// a slow (sanitized) build.
TEST_P(WidebandSettling, HopsHoldOnlySamplesTakenAfterTheTunerSettled) {
    const WidebandSettleCase& c = GetParam();
    const SweepRequest request = tenKilohertz(100e6, 103e6);
    const HopPlan plan = planOf(request);
    const double carrierHz = binCentreHz(plan, plan.binsPerHop() / 2);
    const double ghostHz = carrierHz + plan.binsPerHop() * plan.binHz();
    startDevice("noise -90\n" + signalLine(carrierHz, -10),
                ",dongle=1,settle_us=" + std::to_string(c.moduleSettleUs),
                std::chrono::microseconds(c.settleUs), 0.5);
    // The tuner has settled at the first hop before the sweep, so that stale samples in the
    // next hop show the carrier one hop on.
    face->tune(plan.hops()[0].centreHz);
    std::vector<std::complex<float>> settled(static_cast<size_t>(0.05 * face->sampleRateHz()));
    face->read(settled);
    WidebandSweep sweep(*face, planSweep(*face, request), request.window);
    runSweep(sweep);
    const float ghost = highestNear(sweep, ghostHz, 1).level;
    if (c.smear) {
        EXPECT_GT(ghost, -60);
    } else {
        EXPECT_GT(highestNear(sweep, carrierHz, 1).level, -12);
        EXPECT_LT(ghost, -85);
    }
}

INSTANTIATE_TEST_SUITE_P(TunerAndReceiver, WidebandSettling,
                         ::testing::Values(WidebandSettleCase{3000, 5000, false},
                                           WidebandSettleCase{20000, 25000, false},
                                           WidebandSettleCase{20000, 0, true}));

TEST_F(WidebandSdr, ADeviceLostMidSweepEndsWithAMessageAndKeepsTheHopsDone) {
    const double carrierHz = 88.3e6;
    startDevice("noise -90\n" + signalLine(carrierHz, -30));
    // Hops of several reads, so that the device goes in the middle of one.
    SweepRequest request = tenKilohertz(88e6, 98e6);
    request.integration = Integration::seconds(0.02);
    WidebandSweep sweep(*face, planSweep(*face, request), request.window);
    for (int hop = 0; hop < 3; ++hop) {
        while (sweep.next() == WidebandSweep::Step::Reading) {
        }
    }
    ASSERT_EQ(sweep.next(), WidebandSweep::Step::Reading);

    simsdr::setPresent(false);
    try {
        while (sweep.next() == WidebandSweep::Step::Reading) {
        }
        FAIL() << "the sweep went on without its device";
    } catch (const receiver::WidebandError& e) {
        EXPECT_THAT(e.what(), ::testing::MatchesRegex("the SDR \"driver=velmorasim,.*\" stopped "
                                                      "delivering samples \\(STREAM_ERROR\\)"));
    }
    EXPECT_EQ(sweep.hopIndex(), 3);
    EXPECT_NEAR(highestNear(sweep, carrierHz, 1).level, -30 + kBlackmanHarrisGainDb, 1.0);
    // Still away: the next hop looks for it and says what was found.
    try {
        sweep.next();
        FAIL() << "the sweep went on without its device";
    } catch (const receiver::WidebandError& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("no SoapySDR device matches "
                                                    "\"driver=velmorasim,"));
    }

    // Back: the sweep goes on where it stopped and ends with every hop.
    simsdr::setPresent(true);
    runSweep(sweep);
    EXPECT_EQ(sweep.sweeps(), 1);
    EXPECT_NEAR(highestNear(sweep, carrierHz, 1).level, -30 + kBlackmanHarrisGainDb, 1.0);
    EXPECT_LT(*std::max_element(sweep.levels().begin() + sweep.plan().hops()[3].outputBin,
                                sweep.levels().end()),
              -80);
}

TEST_F(WidebandSdr, OverflowsRestartTheReadAndTheSweepGoesOn) {
    const double carrierHz = 93.1e6;
    startDevice("noise -90\n" + signalLine(carrierHz, -30));
    simsdr::setOverflowEvery(7);
    simsdr::clearOverflows();
    const SweepRequest request = tenKilohertz(88e6, 98e6);
    WidebandSweep sweep(*face, planSweep(*face, request), request.window);
    runSweep(sweep);
    EXPECT_GE(simsdr::overflows(), 3);
    EXPECT_NEAR(highestNear(sweep, carrierHz, 1).level, -30 + kBlackmanHarrisGainDb, 1.0);
}

// A stopped sweep lets the stream go, so that the device does not buffer and overflow
// meanwhile; the next read takes it up again.
TEST_F(WidebandSdr, APauseLetsTheStreamGoUntilTheNextRead) {
    const double carrierHz = 93.1e6;
    startDevice("noise -90\n" + signalLine(carrierHz, -30));
    const SweepRequest request = tenKilohertz(88e6, 98e6);
    WidebandSweep sweep(*face, planSweep(*face, request), request.window);
    ASSERT_EQ(sweep.next(), WidebandSweep::Step::HopDone);
    face->pause();
    // Longer than the device holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    simsdr::clearOverflows();
    runSweep(sweep);
    EXPECT_EQ(simsdr::overflows(), 0);
    EXPECT_NEAR(highestNear(sweep, carrierHz, 1).level, -30 + kBlackmanHarrisGainDb, 1.0);
}

// The receiver choice of `--soapy` hands out the device at its own rate: an RTL-SDR at the
// 2.4 MS/s it keeps up with, another device at its highest rate; each with its own range and
// the session's settling.
TEST_F(WidebandSdr, TheReceiverChoiceHandsOutTheSdrAtItsOwnRate) {
    struct DeviceCase {
        const char* extra;
        double rateHz;
        receiver::FrequencyRange range;
    };
    const DeviceCase cases[] = {
        {",dongle=1", 2.4e6, {24e6, 1766e6}},
        {"", 3.2e6, {100e3, 2e9}},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.extra);
        velmora::receivers::ReceiverOptions options;
        options.soapy = deviceArgs("noise -90\n", c.extra, 1);
        options.settle = std::chrono::microseconds(7000);
        velmora::receivers::ReceiverChoice choice(options);
        receiver::WidebandReceiver* sdr = choice.wideband(true);
        ASSERT_NE(sdr, nullptr);
        EXPECT_EQ(sdr->sampleRateHz(), c.rateHz);
        ASSERT_EQ(sdr->frequencyRanges().size(), 1u);
        EXPECT_EQ(sdr->frequencyRanges()[0].lowHz, c.range.lowHz);
        EXPECT_EQ(sdr->frequencyRanges()[0].highHz, c.range.highHz);
        EXPECT_DOUBLE_EQ(sdr->settleSeconds(), 0.007);
        try {
            sdr->tune(3e9);
            FAIL() << "tuned beyond the device's range";
        } catch (const receiver::WidebandError& e) {
            EXPECT_EQ(std::string(e.what()), sdr->description() +
                                                 " cannot tune to 3,000,000,000 Hz: its range "
                                                 "is " +
                                                 numtext::grouped(c.range.lowHz) + " to " +
                                                 numtext::grouped(c.range.highHz) + " Hz");
        }
    }
}

}  // namespace
}  // namespace sdrtest

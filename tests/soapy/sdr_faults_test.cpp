#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "numtext/numtext.h"
#include "sdr_window.h"

namespace sdrtest {
namespace {

using e2e::kBinHz;

constexpr double kLo = 7000000;
const std::string kScene = "signal " + std::to_string(kLo + 100 * kBinHz) + " -20\n";

class SdrFaults : public SdrWindow {};

TEST_F(SdrFaults, ArgumentsMatchingNoDeviceAreNamedWithWhatWasFound) {
    try {
        soapy::startReceiver({"driver=rtlsdr,serial=0042"});
        FAIL() << "a device was opened";
    } catch (const soapy::DeviceError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "no SoapySDR device matches \"driver=rtlsdr,serial=0042\"; found:\n"
                  "  Velmora simulated SDR: --soapy driver=velmorasim,serial=sim0");
    }
    simsdr::setPresent(false);
    try {
        soapy::startReceiver({"driver=velmorasim"});
        FAIL() << "a device was opened";
    } catch (const soapy::DeviceError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "no SoapySDR device matches \"driver=velmorasim\"; no SoapySDR device was "
                  "found at all (velmora devices lists receivers)");
    }
}

// What is kept for a device (its calibration) follows the device, not the words that found it.
TEST_F(SdrFaults, ADeviceIsKnownByItsDriverAndSerialWhateverArgumentsFoundIt) {
    const struct {
        std::string args;
        std::string identity;
    } cases[] = {
        {"driver=velmorasim", "velmorasim sim0"},
        {"driver=velmorasim,serial=sim0,max_hz=1e9", "velmorasim sim0"},
        {"driver=velmorasim,dongle=1", "RTLSDR sim0"},
    };
    for (const auto& c : cases) {
        soapy::startReceiver({c.args});
        EXPECT_EQ(soapy::runningReceiver()->identity(), c.identity) << c.args;
        soapy::stopReceiver();
    }
}

TEST_F(SdrFaults, DeviceLostDuringRunStopsItWithOneMessageAndIsFoundAgainWhenBack) {
    startSdr(kScene);
    setLo(kLo);
    host.atEventTurn(3, [] { simsdr::setPresent(false); });
    // Should the run go on regardless, Stop ends it, so that a failure shows instead of a hang.
    host.atEventTurn(200, [this] { panel->click("Command24"); });
    panel->click("Command25");

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_THAT(host.messages[0].text,
                ::testing::MatchesRegex("The SDR \"driver=velmorasim,.*\" failed: it stopped "
                                        "delivering samples \\(STREAM_ERROR\\)\\. The run was "
                                        "stopped\\."));
    EXPECT_LT(host.eventTurns(), 200);
    EXPECT_EQ(st().RunFlag, 0);

    // Still away: the input does not open, as a missing sound card does not.
    host.messages.clear();
    panel->click("btnStart");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Wave input device did not open!");

    // Back: the next pass finds it, tuned where the board says.
    simsdr::setPresent(true);
    host.messages.clear();
    st().Shown.levels.fill(0);
    sdrPasses(2);
    EXPECT_NEAR(sdr()->tunedHz().value(), kLo, 0.03);
    EXPECT_GT(levelDb(peakNear(100, 1)), -30);
}

TEST_F(SdrFaults, OverflowsDropSamplesAndRestartTheCaptureWithoutAMessage) {
    startSdr(kScene);
    setLo(kLo);
    // A capture takes about ten reads: some of them overflow, and the stream goes on.
    simsdr::setOverflowEvery(25);
    simsdr::clearOverflows();
    st().Shown.levels.fill(0);
    sdrPasses(12);
    EXPECT_GE(simsdr::overflows(), 3);
    const int peak = peakNear(100, 1);
    EXPECT_EQ(peak, 100);
    EXPECT_NEAR(levelDb(peak), e2e::predictedLevelDb(-20), 1.0);
}

// From an LO below half the DDS clock and from one folded onto its image (which the DDS runs at
// 25 MHz, inside the device's range too): the device stays where the window last had it.
TEST_F(SdrFaults, ATuneOutsideTheRangeIsToldOnceAndChangesNothingElse) {
    startSdr(kScene + "signal 30012000 -20\nsignal 100012000 -20\n", ",min_hz=24e6");
    for (const double from : {30000000.0, 100000000.0}) {
        const std::string fromText = numtext::grouped(from);
        SCOPED_TRACE(fromText);
        setLo(from);
        sdrPasses(1);
        host.messages.clear();

        setLo(kLo);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text,
                  "The SDR cannot tune to 7,000,000 Hz: its range is 24,000,000 to "
                  "2,000,000,000 Hz. It stays at " +
                      fromText + " Hz.");
        host.messages.clear();
        // The same LO again, and passes on it, tell nothing more; the device stays where it was.
        setLo(kLo);
        st().Shown.levels.fill(0);
        sdrPasses(2);
        EXPECT_NEAR(sdr()->tunedHz().value(), from, 0.03);
        EXPECT_GT(levelDb(peakNear(12000 / kBinHz, 1)), -30);
    }
}

}  // namespace
}  // namespace sdrtest

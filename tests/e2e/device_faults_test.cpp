#include <cerrno>
#include <fstream>

#include "audio/alsa_sound_input.h"
#include "sim_window.h"

namespace e2e {
namespace {

class DeviceFaults : public SimWindow {
  protected:
    ~DeviceFaults() override {
        sim::setBoardPlugged(true);
        sim::setSoundDelivering(true);
    }
};

TEST_F(DeviceFaults, SoundInputThatStopsDeliveringEndsTheRunWithOneMessage) {
    start(sim::Scene{.signals = {{7000000 + 100 * kBinHz, -20, 0, 0}}});
    setLo(7000000);
    host.atEventTurn(3, [] { sim::setSoundDelivering(false); });
    // Should the run go on regardless, Stop ends it, so that a failure shows instead of a hang.
    host.atEventTurn(200, [this] { panel->click("Command24"); });
    panel->click("Command25");

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The sound input delivered no full buffer within 1 second. The run was stopped.");
    EXPECT_LT(host.eventTurns(), 200);
    EXPECT_EQ(st().RunFlag, 0);
    EXPECT_TRUE(panel->isEnabled("Command25"));

    // The window answers: once the input delivers again, a pass draws the carrier.
    sim::setSoundDelivering(true);
    st().Shown.levels.fill(0);
    host.messages.clear();
    passes(1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_GT(levelDb(peakNear(255, 256)), -60);
}

// The file plugin never overruns; this device makes the first read fail as an overrun does and
// passes everything else, the recovery included, to the PCM's own device.
class OverrunOnce : public audio::CaptureDevice {
  public:
    OverrunOnce(audio::CaptureDevice& pcm, int& recoveries) : pcm_(pcm), recoveries_(recoveries) {}
    int wait(int milliseconds) override { return pcm_.wait(milliseconds); }
    long available() override { return pcm_.available(); }
    long read(int16_t* interleaved, unsigned long frames) override {
        return recoveries_ == 0 ? -EPIPE : pcm_.read(interleaved, frames);
    }
    int recover(int error) override {
        ++recoveries_;
        return pcm_.recover(error);
    }

  private:
    audio::CaptureDevice& pcm_;
    int& recoveries_;
};

TEST_F(DeviceFaults, OverrunOfTheAlsaInputIsRecoveredWithoutAMessage) {
    // An empty infile: the file plugin over its null slave then records silence.
    const std::filesystem::path infile = folder_ / "input.raw";
    std::ofstream(infile, std::ios::binary);
    int recoveries = 0;
    start(sim::Scene{}, [&] {
        return audio::makeAlsaSoundInputFromConfig(
            "pcm.capture { type file slave.pcm { type null } file \"/dev/null\" infile \"" +
                infile.string() + "\" format raw }",
            "capture", [&](audio::CaptureDevice& pcm) {
                return std::make_unique<OverrunOnce>(pcm, recoveries);
            });
    });
    setLo(7000000);
    passes(3);  // each must end without a message
    EXPECT_EQ(recoveries, 1);
    EXPECT_EQ(acq().CapDone, -1);
}

TEST_F(DeviceFaults, BoardUnpluggedDuringAWideSweepIsFoundAgainAndTheSweepGoesOn) {
    constexpr double kStart = 1000000;
    constexpr double kLateCarrier = kStart + 768000 * 0.8 + 1234.5;  // swept after the replug
    start(sim::Scene{.signals = {{kLateCarrier, -30, 0, 0}}});
    setLo(kStart);
    panel->click("Option18");  // 768 kHz in 32 steps of 24 kHz

    bool absentMeanwhile = false;
    host.atEventTurn(4, [] { sim::setBoardPlugged(false); });
    host.atEventTurn(8, [&] {
        absentMeanwhile = st().RunFlag != 0;
        sim::setBoardPlugged(true);
    });
    host.atEventTurn(500, [this] { panel->click("Command24"); });
    panel->click("Command25");

    EXPECT_TRUE(absentMeanwhile) << "the sweep went on while the board was away";
    EXPECT_TRUE(host.messages.empty());
    EXPECT_LT(host.eventTurns(), 500);
    EXPECT_EQ(st().RunFlag, 0);
    EXPECT_EQ(sweepPoint(), 512);
    // The board was found again: it holds the last step's word, and the carrier swept after the
    // replug shows where the plan puts it.
    EXPECT_EQ(sim::boardState().tuningWord, std::stoul(dds().TuneHex, nullptr, 16));
    const double point = (kLateCarrier - kStart) / 1500;
    const int found = peakNear(point, 3);
    EXPECT_NEAR(found, point, 1.0);
    EXPECT_GT(levelDb(found), -60);
}

}  // namespace
}  // namespace e2e

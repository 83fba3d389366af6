#include <memory>

#include "measure/calibration.h"
#include "remote_fixture.h"

namespace remotetest {
namespace {

// The chart's trace: 512 bins of 46.875 Hz from 7 MHz at -100 dB, a carrier alone in bin 100
// at -30 dB and a peak at bin 300 of -50 dB with its neighbours at -56 dB; ENBW 1.5 bins,
// full scale at 0 dB.
class MeasureCommandsTest : public RigControlTest {
  protected:
    MeasureCommandsTest() {
        auto bins = std::make_shared<velmora::TraceBins>();
        bins->dBfs.assign(512, -100.0f);
        bins->dBfs[100] = -30;
        bins->dBfs[299] = bins->dBfs[301] = -56;
        bins->dBfs[300] = -50;
        bins->binHz = 46.875;
        bins->startHz = 7e6 - 46.875 / 2;
        bins->rbwHz = 1.5 * 46.875;
        velmora::Trace& shown = st().Shown;
        shown.startHz = 7e6;
        shown.hertzPerPoint = 46.875;
        shown.processing.binHz = 46.875;
        shown.processing.enbwBins = 1.5;
        shown.processing.rbwHz = 1.5 * 46.875;
        shown.narrowBins = std::move(bins);
    }
};

// Each measurement of the chart's trace in the server's forms: the values alone, or with their
// keys after a '+'. The channel of bins 86..106 holds the carrier: 10 log10((1e-3 + 21e-10) /
// 1.5); its 99% lie within bin 100, 0.5% of the power in from each of its edges.
TEST_F(MeasureCommandsTest, MeasurementsOfTheShownTrace) {
    struct Case {
        const char* request;
        const char* reply;
    };
    const Case cases[] = {
        {"\\velmora_get_rbw", "70.31\n"},
        {"\\velmora_get_unit", "dBFS\n"},
        {"\\velmora_get_channel_power 7004000 7005000", "-31.76\n"},
        {"+\\velmora_get_obw 7004000 7005000",
         "velmora_get_obw: 7004000 7005000\nOccupied Bandwidth: 46.4\nLow Edge: 7004664.3\n"
         "High Edge: 7004710.7\nChannel Power: -31.76\nRPRT 0\n"},
        {"\\velmora_get_obw 7004000 7005000 50", "23.4\n7004675.8\n7004699.2\n-31.76\n"},
        // -100 dB a bin over 70.3125 Hz.
        {"\\velmora_get_noise 7020000", "-118.47\n"},
        {"\\velmora_get_peaks 5", "7004687.5 -30.00\n7014062.5 -50.00\n"},
        {"+\\velmora_get_peaks 5 -40",
         "velmora_get_peaks: 5 -40\nPeak 1: 7004687.5 -30.00\nRPRT 0\n"},
        {"\\velmora_get_peaks 5 -40 20000", "7004687.5 -30.00\n"},
        {"\\velmora_get_peaks 5 -20", "RPRT 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(ask(c.request), c.reply);
    }
}

// With the window's calibration (10 dB of offset, 20 dB of attenuation set) the levels are dBm
// and a peak's threshold is in dBm.
TEST_F(MeasureCommandsTest, CalibratedLevelsAreDbm) {
    rig.readLevelScaleFrom([] { return velmora::measure::LevelScale{{true, 10}, 20}; });
    EXPECT_EQ(ask("\\velmora_get_unit"), "dBm\n");
    EXPECT_EQ(ask("\\velmora_get_channel_power 7004000 7005000"), "-1.76\n");
    EXPECT_EQ(ask("\\velmora_get_noise 7020000"), "-88.47\n");
    EXPECT_EQ(ask("\\velmora_get_peaks 5 -10"), "7004687.5 0.00\n");
}

// Arguments that are no numbers, too few or too many, or that the measurement refuses are
// invalid (RPRT -1); a trace that cannot give a measurement, or no trace, makes it unavailable.
TEST_F(MeasureCommandsTest, RefusedRequests) {
    const char* invalid[] = {
        "\\velmora_get_channel_power",
        "\\velmora_get_channel_power 7004000",
        "\\velmora_get_channel_power 7005000 7004000",
        "\\velmora_get_channel_power 7e6 7.1e6 3",
        "\\velmora_get_channel_power low high",
        "\\velmora_get_channel_power 1 2",
        "\\velmora_get_obw 7004000 7005000 100",
        "\\velmora_get_noise 6000000",
        "\\velmora_get_noise nan",
        "\\velmora_get_peaks 0",
        "\\velmora_get_peaks 2.5",
        "\\velmora_get_peaks 5 -100 -1",
    };
    for (const char* request : invalid) {
        SCOPED_TRACE(request);
        EXPECT_EQ(ask(request), "RPRT -1\n");
    }
    st().Shown.processing.rbwHz = 0;
    st().Shown.narrowBins.reset();
    EXPECT_EQ(ask("\\velmora_get_rbw"), "RPRT -11\n");
    EXPECT_EQ(ask("\\velmora_get_noise 7020000"), "RPRT -11\n");
    st().Shown = velmora::Trace{};
    EXPECT_EQ(ask("\\velmora_get_peaks 3"), "RPRT -11\n");
}

}  // namespace
}  // namespace remotetest

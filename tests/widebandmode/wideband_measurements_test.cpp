#include <gtest/gtest.h>

#include <cmath>

#include "measure/channel_power.h"
#include "measure/noise_density.h"
#include "sim/wideband_device.h"
#include "wideband/wideband_sweep.h"
#include "widebandmode/wideband_trace.h"

namespace {

using velmora::wideband::Integration;
using velmora::wideband::WindowShape;
namespace measure = velmora::measure;

// The wideband trace of the simulated dongle at its own rate, through each window: a carrier
// of -30 dBFS reads -30 dB of channel power, a band of noise 100 kHz wide at -100 dBFS/Hz its
// -50 dBFS and 99 kHz of occupied bandwidth, and the noise marker its density. The transforms
// are averaged in power: no bias for noise to take off.
TEST(WidebandMeasurements, CarrierAndNoiseBandReadTrue) {
    constexpr double kCarrierHz = 100.85e6 + 123.4;
    constexpr double kBandHz = 101.05e6;
    sim::Scene scene;
    scene.noiseDbfs = -110;
    scene.dcOffsetDbfs = -110;
    scene.signals = {{kCarrierHz, -30, 0, 0}};
    scene.bands = {{kBandHz, 100e3, -100}};
    for (WindowShape window :
         {WindowShape::Hann, WindowShape::Blackman, WindowShape::BlackmanHarris}) {
        SCOPED_TRACE(static_cast<int>(window));
        sim::WidebandDevice device(scene, false);
        const velmora::wideband::SweepRequest request{
            100.8e6, 101.2e6, 1000, window, 0, Integration::transforms(32)};
        velmora::wideband::WidebandSweep sweep(
            device, velmora::wideband::planSweep(device, request), window);
        while (sweep.next() != velmora::wideband::WidebandSweep::Step::SweepDone) {
        }
        const velmora::Trace trace = velmora::widebandTrace(sweep.levels(), sweep.plan(), window,
                                                            velmora::TraceKind::Pass, 327.67f);
        EXPECT_EQ(trace.processing.powerAverages, 32);
        EXPECT_NEAR(measure::channelPower(trace, kCarrierHz - 10e3, kCarrierHz + 10e3).dbfs, -30,
                    0.2);
        const measure::OccupiedBandwidth band =
            measure::occupiedBandwidth(trace, kBandHz - 70e3, kBandHz + 70e3);
        EXPECT_NEAR(band.channel.dbfs, -50, 0.5);
        EXPECT_NEAR(band.hz, 99e3, 2 * sweep.plan().binHz());
        EXPECT_NEAR(measure::noiseDensity(trace, kBandHz, 101).dbfsPerHz, -100, 0.5);
    }
}

}  // namespace

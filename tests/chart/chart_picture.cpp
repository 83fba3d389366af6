// Draws the analyzer's chart as the program shows it, with a synthetic spectrum and a
// reference trace, and writes the window to PNG files so the picture can be looked at.
//   chart_picture [directory]

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "chart/corvane_ctrl.h"
#include "fake_site.h"
#include "program_config.h"
#include "raster/png_file.h"

namespace {

using raster::writePng;

using automation::Variant;
namespace dispid = corvane::dispid;

// Level of a dB value as the analyzer sends it: 0 .. 32767 for -100 .. 0 dB.
int16_t level(double dB) {
    const double value = std::round((dB + 100.0) * 327.67);
    return static_cast<int16_t>(std::fmin(std::fmax(value, 0.0), 32767.0));
}

// A noise floor near -85 dB with a few carriers; the seed varies the noise.
std::vector<int16_t> spectrum(unsigned seed, double carrierShift) {
    std::vector<int16_t> points(512);
    unsigned state = seed;
    for (int k = 0; k < 512; ++k) {
        state = state * 1103515245u + 12345u;
        const double noise = ((state >> 16) & 0x7FFF) / 32767.0 * 6.0 - 3.0;
        double dB = -85.0 + noise;
        for (const auto& [bin, peak] : {std::pair{80.0, -20.0}, {230.0, -45.0}, {400.0, -60.0}}) {
            const double d = (k - bin - carrierShift) / 2.5;
            dB = std::fmax(dB, peak - 6.0 * d * d);
        }
        points[k] = level(dB);
    }
    return points;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string directory = argc > 1 ? argv[1] : CHART_PICTURE_DIR;
    testsupport::FakeSite site;
    corvane::CorvaneCtrl chart(site);
    site.attach(&chart);
    charttest::setUpAsTheProgramDoes(chart, site);

    // The live trace alone, as channel 0.
    const std::vector<int16_t> live = spectrum(1, 0.0);
    chart.put(dispid::kChannel, Variant::fromI2(0));
    chart.call(dispid::kChart,
               {Variant::fromArray(automation::SafeArray::ofI2(live.data(), live.size()))});
    const std::string single = directory + "/chart_live.png";
    if (!writePng(site.window(), single)) {
        std::fprintf(stderr, "cannot write %s\n", single.c_str());
        return 1;
    }

    // With the reference: channel 1 the reference, channel 2 the live trace.
    const std::vector<int16_t> reference = spectrum(7, 3.0);
    automation::SafeArray both(automation::VarType::I2, {{3, 0}, {512, 0}});
    for (int k = 0; k < 512; ++k) {
        both.i2()[3 * k + 1] = reference[k];
        both.i2()[3 * k + 2] = live[k];
    }
    chart.put(dispid::kChannel, Variant::fromI2(-1));
    chart.put(dispid::kChannelMask, Variant::fromI4(6));
    chart.call(dispid::kChart, {Variant::fromArray(std::move(both))});
    const std::string withReference = directory + "/chart_reference.png";
    if (!writePng(site.window(), withReference)) {
        std::fprintf(stderr, "cannot write %s\n", withReference.c_str());
        return 1;
    }
    std::printf("%s\n%s\n", single.c_str(), withReference.c_str());
    return 0;
}

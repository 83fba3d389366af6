// The simulated receiver's bands of noise and FM carriers as the narrow path shows them.
#include <vector>

#include "sim/fm_spectrum.h"
#include "sim_window.h"

namespace e2e {
namespace {

constexpr double kLo = 7000000;
// The Blackman-Harris window's equivalent noise bandwidth, in bins.
constexpr double kEnbwBins = 2.00435;

double db(double ratio) {
    return 10 * std::log10(ratio);
}

class SceneSpectra : public SimWindow {
  protected:
    void startWith(sim::Scene scene) {
        scene.noiseDbfs = -200;
        scene.dcOffsetDbfs = -200;
        start(scene);
        setLo(kLo);
        panel->setCheckValue("Check5", 0);
        panel->click("Option6");
        passes(2);
    }

    // The power of each point of the 24 KHz span against a 0 dBFS carrier centred on a bin,
    // averaged in power over `traces` traces.
    std::vector<double> pointPowers(int traces) {
        std::vector<double> power(512);
        for (int k = 0; k < traces; ++k) {
            passes(1);
            for (int p = 0; p < 512; ++p)
                power[p] += std::pow(10.0, (levelDb(p) - predictedLevelDb(0)) / 10) / traces;
        }
        return power;
    }
};

struct BandCase {
    double offsetHz;  // of its centre from the LO
    double widthHz;
    double densityDbfsPerHz;
};

// Summed in power, each point's share corrected for the window's noise bandwidth.
TEST_F(SceneSpectra, BandShowsItsPowerDensityAndWidth) {
    const BandCase cases[] = {{8000, 6000, -90}, {12000, 2000, -80}, {11000, 20000, -95}};
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.widthHz);
        sim::Scene scene;
        scene.bands = {{kLo + c.offsetHz, c.widthHz, c.densityDbfsPerHz}};
        startWith(scene);
        const std::vector<double> power = pointPowers(512);
        double total = 0;
        double middle = 0;
        int middlePoints = 0;
        for (int p = 0; p < 512; ++p) {
            total += power[p] / kEnbwBins;
            if (std::abs(p * kBinHz - c.offsetHz) <= c.widthHz / 4) {
                middle += power[p] / kEnbwBins;
                ++middlePoints;
            }
        }
        EXPECT_NEAR(db(total), c.densityDbfsPerHz + db(c.widthHz), 0.2);
        EXPECT_NEAR(db(middle / (middlePoints * kBinHz)), c.densityDbfsPerHz, 0.2);

        // The points where the power below reaches 0.5% and 99.5%, within their point.
        const auto crossing = [&](double share) {
            double sum = 0;
            for (int p = 0; p < 512; ++p) {
                const double point = power[p] / kEnbwBins;
                if (sum + point >= share * total)
                    return (p - 0.5 + (share * total - sum) / point) * kBinHz;
                sum += point;
            }
            return 512 * kBinHz;
        };
        EXPECT_NEAR(crossing(0.995) - crossing(0.005), 0.99 * c.widthHz, 2 * kBinHz);
    }
}

// A modulating rate of 10 bins on a carrier centred on a bin: every line is centred on one.
TEST_F(SceneSpectra, FmCarrierShowsItsBesselLines) {
    constexpr double kRateHz = 10 * kBinHz;
    constexpr int kCarrierPoint = 200;
    for (const double index : {1.5, 5.0}) {
        SCOPED_TRACE(index);
        sim::Signal carrier{kLo + kCarrierPoint * kBinHz, -20};
        carrier.fmDeviationHz = index * kRateHz;
        carrier.fmRateHz = kRateHz;
        sim::Scene scene;
        scene.signals = {carrier};
        startWith(scene);
        passes(1);
        for (int n = -9; n <= 9; ++n) {
            const double lineDb = db(sim::fmLinePower(index, n));
            if (lineDb < -50)
                continue;
            SCOPED_TRACE(n);
            EXPECT_NEAR(levelDb(kCarrierPoint + 10 * n), predictedLevelDb(-20 + lineDb), 0.2);
        }
    }
}

}  // namespace
}  // namespace e2e

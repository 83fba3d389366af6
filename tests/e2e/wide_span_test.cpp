#include "sim_window.h"

namespace e2e {
namespace {

constexpr double kStart = 1000000;

struct WideCase {
    const char* option;
    int pointsPerStep;
    double hertzPerPoint;  // of the readouts
    double widthHz;
    const char* endLabel;
    int waterfallLines;
    // The 3.07 MHz span holds its first stepped LO for two captures, so its trace lies one step
    // (four points) later than its labels say.
    int pointShift;
};

constexpr WideCase kWide[] = {
    {"Option3", 1, 23953, 12240000, "13240000", 4, 0},
    {"Option15", 2, 11953.1, 6120000, "7120000", 3, 0},
    {"Option16", 4, 6000, 3072000, "4,072,000", 3, 4},
    {"Option17", 8, 3000, 1536000, "2536000", 2, 0},
    {"Option18", 16, 1500, 768000, "1768000", 2, 0},
    {"Option19", 32, 750, 384000, "1384000", 2, 0},
    {"Option20", 64, 375, 192000, "1192000", 2, 0},
};

class WideSpans : public SimWindow, public ::testing::WithParamInterface<WideCase> {
  protected:
    // Two carriers inside the span, the louder one first, away from the last step (whose
    // points the final peak readout of the widest spans leaves out).
    static double carrierHz(const WideCase& span, int n) {
        return kStart + span.widthHz * (n == 0 ? 0.31 : 0.72) + 1234.5;
    }

    // The trace point the frequency plan puts a frequency on.
    static double pointOf(const WideCase& span, double hz) {
        return (hz - kStart) / (24000.0 / span.pointsPerStep) + span.pointShift;
    }
};

TEST_P(WideSpans, OneRunIsOneSweepWithTheCarriersWhereThePlanPutsThem) {
    const WideCase& span = GetParam();
    sim::Scene scene;
    scene.signals.push_back({carrierHz(span, 0), -30, 0, 0});
    scene.signals.push_back({carrierHz(span, 1), -40, 0, 0});
    start(scene);
    setLo(kStart);
    panel->click(span.option);

    bool averagingDuringSweep = true;
    host.atEventTurn(3, [&] { averagingDuringSweep = panel->isEnabled("Option10"); });
    panel->click("Command25");

    EXPECT_EQ(st().RunFlag, 0) << "the sweep stops the run itself";
    EXPECT_EQ(sweepPoint(), 512);
    EXPECT_FALSE(averagingDuringSweep);
    for (const char* name : {"Option2", "Option10", "Option11"})
        EXPECT_TRUE(panel->isEnabled(name)) << name;
    EXPECT_TRUE(panel->isSelected(span.option));

    for (int n = 0; n < 2; ++n) {
        const double predicted = pointOf(span, carrierHz(span, n));
        const int found = peakNear(predicted, 3);
        EXPECT_NEAR(found, predicted, 1.0) << "carrier " << n;
        EXPECT_GT(levelDb(found), -60) << "carrier " << n;
    }

    // The readout names the louder carrier's frequency to within one point.
    const std::string readout = panel->captionOf("Label19");
    const double readHz = numtext::parseNumber(readout.substr(0, readout.find(" Hz"))).value();
    const double shownHz = carrierHz(span, 0) + span.pointShift * span.hertzPerPoint;
    EXPECT_NEAR(readHz, shownHz, span.hertzPerPoint) << readout;

    EXPECT_EQ(panel->captionOf("Label15"), "1,000,000");
    EXPECT_EQ(panel->captionOf("Label7"), span.endLabel);
    EXPECT_EQ(panel->text("Text2"), "1,000,000");
    EXPECT_EQ(waterfallLines->count, span.waterfallLines);
}

INSTANTIATE_TEST_SUITE_P(EverySpan, WideSpans, ::testing::ValuesIn(kWide),
                         [](const auto& info) { return std::string(info.param.option); });

}  // namespace
}  // namespace e2e

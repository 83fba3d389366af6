#include "sim_window.h"

namespace e2e {
namespace {

constexpr double kLo = 7000000;

struct Span {
    const char* option;
    int binsPerPoint;
    int passesPerTrace;  // a 24 KHz trace without image removal takes one pass
    double widthHz;
};

constexpr Span kSpans[] = {
    {"Option6", 1, 2, 24000},
    {"Option7", 2, 3, 48000},
    {"Option8", 4, 5, 96000},
};

struct Carrier {
    double offsetHz;  // from the LO
    double dbfs;
};

// Above the LO, off the bin grid, and placed so that no image of one falls next to another.
constexpr Carrier kCarriers[] = {
    {2500.3, -20}, {9876.5, -35}, {20100, -50}, {31234, -28},
    {47000, -42},  {60500, -33},  {88800, -46},
};
// Below the LO: without image removal it shows where a carrier 5000.3 Hz above would.
constexpr Carrier kBelow = {-5000.3, -25};

class NarrowSpans : public SimWindow {
  protected:
    void SetUp() override {
        sim::Scene scene;
        for (const Carrier& c : kCarriers)
            scene.signals.push_back({kLo + c.offsetHz, c.dbfs, 0, 0});
        scene.signals.push_back({kLo + kBelow.offsetHz, kBelow.dbfs, 0, 0});
        // Loud, but out of every span.
        scene.signals.push_back({kLo + 150000, -10, 0, 0});
        scene.signals.push_back({kLo - 30000, -10, 0, 0});
        start(scene);
        setLo(kLo);
    }

    // Two traces of the span: the second was captured wholly at the LOs it asks for.
    void showSpan(const Span& span, bool removeImage) {
        panel->setCheckValue("Check5", removeImage ? 1 : 0);
        panel->click(span.option);
        const bool oneShot = !removeImage && span.binsPerPoint == 1;
        passes(2 * (oneShot ? 1 : span.passesPerTrace));
    }

    static double pointOf(const Span& span, double offsetHz) {
        return std::abs(offsetHz) / (kBinHz * span.binsPerPoint);
    }
};

TEST_F(NarrowSpans, EachCarrierShowsAtItsPointAndLevel) {
    for (const Span& span : kSpans) {
        for (bool removeImage : {false, true}) {
            SCOPED_TRACE(testing::Message() << span.option << (removeImage ? " removing" : ""));
            showSpan(span, removeImage);
            for (const Carrier& c : kCarriers) {
                const double expected = pointOf(span, c.offsetHz);
                if (expected > 510)
                    continue;
                SCOPED_TRACE(c.offsetHz);
                const int peak = peakNear(expected, 3);
                EXPECT_LE(std::abs(peak - expected), 1);
                EXPECT_NEAR(levelDb(peak), predictedLevelDb(c.dbfs), 1.5);
            }
        }
    }
}

TEST_F(NarrowSpans, RemoveImageTakesAwayACarrierBelowTheLoAndKeepsTheOneAbove) {
    const Carrier& above = kCarriers[0];
    for (const Span& span : kSpans) {
        SCOPED_TRACE(span.option);
        const double imagePoint = pointOf(span, kBelow.offsetHz);
        const double abovePoint = pointOf(span, above.offsetHz);

        showSpan(span, false);
        const double image = levelDb(peakNear(imagePoint, 1));
        EXPECT_NEAR(image, predictedLevelDb(kBelow.dbfs), 1.5);

        showSpan(span, true);
        EXPECT_LE(levelDb(peakNear(imagePoint, 1)), image - 30);
        EXPECT_NEAR(levelDb(peakNear(abovePoint, 1)), predictedLevelDb(above.dbfs), 1.5);
    }
}

}  // namespace
}  // namespace e2e

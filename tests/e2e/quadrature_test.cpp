#include <algorithm>
#include <vector>

#include "sim_window.h"

namespace e2e {
namespace {

// The simulated sound card, counting the buffers the program captures.
class CountingInput : public audio::SoundInput {
  public:
    CountingInput(std::unique_ptr<audio::SoundInput> inner, int& count)
        : inner_(std::move(inner)), count_(count) {}
    bool open(int rate) override { return inner_->open(rate); }
    bool isOpen() const override { return inner_->isOpen(); }
    void start() override { inner_->start(); }
    audio::CaptureResult capture(std::span<int16_t> buffer,
                                 std::chrono::milliseconds timeout) override {
        ++count_;
        return inner_->capture(buffer, timeout);
    }
    void reset() override { inner_->reset(); }
    void close() override { inner_->close(); }
    std::string lastError() const override { return inner_->lastError(); }

  private:
    std::unique_ptr<audio::SoundInput> inner_;
    int& count_;
};

struct SpanCase {
    const char* option;
    double widthHz;       // of the trace
    double startShiftHz;  // the 3.07 MHz trace lies one step later than its labels say
};

constexpr SpanCase kSpans[] = {
    {"Option6", 24000, 0},    {"Option7", 48000, 0},        {"Option8", 96000, 0},
    {"Option20", 192000, 0},  {"Option19", 384000, 0},      {"Option18", 768000, 0},
    {"Option17", 1536000, 0}, {"Option16", 3072000, 24000}, {"Option15", 6144000, 0},
    {"Option3", 12288000, 0},
};

constexpr double kLo = 7000000;

class Quadrature : public SimWindow {
  protected:
    void startCounting(const sim::Scene& scene) {
        start(scene,
              [this] { return std::make_unique<CountingInput>(sim::makeSoundInput(), captures); });
        setLo(kLo);
    }

    bool isWide(const SpanCase& span) const { return span.widthHz > 96000; }

    // One whole trace of the span in the mode asked for: a sweep, or the second trace of a
    // narrow span (the first follows the LO that selecting the span left). The captures it took.
    int trace(const SpanCase& span, bool quadrature) {
        panel->setCheckValue("chkQuadrature", quadrature ? 1 : 0);
        // In phase, a narrow span needs a second acquisition for images.
        panel->setCheckValue("Check5", 1);
        panel->click(span.option);
        if (isWide(span)) {
            const int before = captures;
            panel->click("Command25");
            EXPECT_EQ(sweepPoint(), 512);
            return captures - before;
        }
        const auto oneTrace = [&] {
            const int before = captures;
            do {
                panel->click("btnStart");
            } while (!isFirstState(span));
            return captures - before;
        };
        oneTrace();
        return oneTrace();
    }

    bool isFirstState(const SpanCase& span) {
        return velmora::spanOfOption(span.option)->firstState == st().CalState;
    }

    static double pointOf(const SpanCase& span, double hz) {
        return (hz - kLo + span.startShiftHz) / (span.widthHz / 512);
    }

    int captures = 0;
};

class EverySpan : public Quadrature, public ::testing::WithParamInterface<SpanCase> {};

// The axis, the labels and where and how loud two carriers read are those of the in-phase
// mode; a wide span takes at most three quarters of its captures, a narrow one fewer than it
// takes with images removed (the 24 KHz span as many: the second covers the first's centre).
TEST_P(EverySpan, KeepsTheInPhaseAxisAndReadingsWithFewerCaptures) {
    const SpanCase& span = GetParam();
    const double carriers[] = {kLo + span.widthHz * 0.31 + 1234.5,
                               kLo + span.widthHz * 0.72 + 1234.5};
    sim::Scene scene;
    scene.noiseDbfs = -100;
    scene.signals.push_back({carriers[0], -30, 0, 0});
    scene.signals.push_back({carriers[1], -40, 0, 0});
    startCounting(scene);

    struct Reading {
        int captures;
        velmora::Trace shown;
        std::string start, end, lo;
    };
    Reading modes[2];
    for (int quadrature = 0; quadrature < 2; ++quadrature) {
        modes[quadrature].captures = trace(span, quadrature == 1);
        modes[quadrature].shown = st().Shown;
        modes[quadrature].start = panel->captionOf("Label15");
        modes[quadrature].end = panel->captionOf("Label7");
        modes[quadrature].lo = panel->text("Text2");
    }
    const Reading& inPhase = modes[0];
    const Reading& quad = modes[1];
    EXPECT_EQ(quad.shown.startHz, inPhase.shown.startHz);
    EXPECT_EQ(quad.shown.hertzPerPoint, inPhase.shown.hertzPerPoint);
    EXPECT_EQ(quad.start, inPhase.start);
    EXPECT_EQ(quad.end, inPhase.end);
    EXPECT_EQ(quad.lo, inPhase.lo);
    if (isWide(span)) {
        EXPECT_LE(quad.captures, 0.75 * (inPhase.captures - 1));
    } else {
        EXPECT_LT(quad.captures, inPhase.captures + (span.widthHz == 24000 ? 1 : 0));
    }
    for (double hz : carriers) {
        SCOPED_TRACE(hz);
        const double expected = pointOf(span, hz);
        const int point = peakNear(expected, 2);
        EXPECT_LE(std::abs(point - expected), 1);
        const double levels[] = {inPhase.shown.levels[static_cast<size_t>(point)] / 327.67 - 100,
                                 quad.shown.levels[static_cast<size_t>(point)] / 327.67 - 100};
        // Off the bins the window loses up to 0.83 dB; the in-phase sweep's image merge compares
        // bins up to one apart and may read lower still.
        const double level = predictedLevelDb(hz == carriers[0] ? -30 : -40);
        EXPECT_NEAR(levels[1], level, 1.0);
        if (std::abs(levels[0] - level) < 1.0) {
            EXPECT_NEAR(levels[1], levels[0], 0.5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Quadrature, EverySpan, ::testing::ValuesIn(kSpans),
                         [](const auto& info) { return std::string(info.param.option); });

class EveryPhase : public Quadrature, public ::testing::WithParamInterface<double> {};

// On the LO grid, at the centre of a capture, between points and elsewhere, a carrier reads its
// level to within 1 dB whatever its phase; a carrier below the LO and the mixer's DC offset at
// each capture's centre leave the rest of the trace at the floor.
TEST_P(EveryPhase, CarriersReadTheirLevelAndNothingElseShows) {
    struct Carrier {
        double offsetHz;
        double dbfs;
    };
    const Carrier carriers[] = {
        {0, -30},           // on the LO
        {4687.5, -40},      // on a point of every span
        {10023.4375, -35},  // between two bins
        {21750, -45},       // the centre of the first capture
        {43125, -38},       // the centre of the second
        {88800.3, -33},     // in the 96 KHz span only
        {150000, -25},      // in the sweep only
    };
    const Carrier below = {-5000.3, -10};
    sim::Scene scene;
    scene.noiseDbfs = -100;
    scene.dcOffsetDbfs = -20;
    for (size_t k = 0; k < std::size(carriers); ++k) {
        scene.signals.push_back({kLo + carriers[k].offsetHz, carriers[k].dbfs, 0, 0,
                                 GetParam() + 0.1 * static_cast<double>(k)});
    }
    scene.signals.push_back({kLo + below.offsetHz, below.dbfs, 0, 0, GetParam()});
    startCounting(scene);

    for (const SpanCase& span : {kSpans[0], kSpans[1], kSpans[2], kSpans[3]}) {
        SCOPED_TRACE(span.option);
        trace(span, true);
        std::vector<bool> nearCarrier(512, false);
        for (const Carrier& c : carriers) {
            const double expected = pointOf(span, kLo + c.offsetHz);
            if (expected > 511)
                continue;
            SCOPED_TRACE(c.offsetHz);
            const int point = peakNear(expected, 1);
            EXPECT_LE(std::abs(point - expected), 1);
            EXPECT_NEAR(levelDb(point), predictedLevelDb(c.dbfs), 1.0);
            for (int p = std::max(0, point - 8); p <= std::min(511, point + 8); ++p)
                nearCarrier[static_cast<size_t>(p)] = true;
        }
        for (int p = 0; p < 512; ++p) {
            if (!nearCarrier[static_cast<size_t>(p)]) {
                EXPECT_LE(levelDb(p), predictedLevelDb(below.dbfs) - 60) << "point " << p;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Quadrature, EveryPhase, ::testing::Values(0.0, 0.125, 0.3, 0.5, 0.7, 0.9));

// Carriers in the in-phase mode's blind spots, on its LO grid, and one just off it, in a
// 12.2 MHz sweep.
TEST_F(Quadrature, ASweepShowsTheCarriersOnTheGrid) {
    sim::Scene scene;
    for (double hz : {13000000.0, 7000000.0, 10000050.0})
        scene.signals.push_back({hz, -20, 0, 0, 0.25});
    startCounting(scene);
    setLo(1000000);
    EXPECT_EQ(trace(kSpans[9], true), 380);
    for (int point : {500, 250, 375}) {
        SCOPED_TRACE(point);
        EXPECT_NEAR(levelDb(point), predictedLevelDb(-20), 1.0);
    }
}

// Above half the DDS clock the LO is the DDS's image and the spectrum comes inverted: the
// carriers still read on their side of the LO.
TEST_F(Quadrature, AnLoFromTheDdsImageKeepsEachCarrierOnItsSide) {
    sim::Scene scene;
    scene.noiseDbfs = -100;
    scene.signals.push_back({70005000.3, -20, 0, 0});
    startCounting(scene);
    setLo(70000000);
    ASSERT_NE(dds().LoInverted, 0);
    trace(kSpans[0], true);
    const int point = peakNear(5000.3 / kBinHz, 1);
    EXPECT_LE(std::abs(point - 5000.3 / kBinHz), 1);
    EXPECT_GT(levelDb(point), -30);
}

}  // namespace
}  // namespace e2e

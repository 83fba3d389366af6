#include "sim_window.h"

namespace e2e {
namespace {

constexpr double kLo = 7000000;
constexpr double kCarrierOffset = 10000;
// On for ten buffers, off for ten.
constexpr double kKeyingSeconds = 20 * 1024 / 48000.0;

class Holds : public SimWindow {};

TEST_F(Holds, MaxHoldKeepsAKeyedCarrierAndMinHoldShowsTheFloorUnderIt) {
    sim::Scene scene;
    scene.signals.push_back({kLo + kCarrierOffset, -30, 0, kKeyingSeconds});
    start(scene);
    setLo(kLo);
    panel->click("chkMaxHold");
    panel->click("chkMinHold");
    passes(40);
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;

    const int point = peakNear(kCarrierOffset / kBinHz, 2);
    const auto& holds = window->display().holds();
    const auto dB = [](int16_t level) { return level / 327.67 - 100; };
    EXPECT_NEAR(dB(holds.max()[point]), predictedLevelDb(-30), 2.0);
    EXPECT_LT(dB(holds.min()[point]), -75);
    // Away from the carrier both holds lie on the floor.
    EXPECT_LT(dB(holds.max()[point + 40]), -75);
}

}  // namespace
}  // namespace e2e

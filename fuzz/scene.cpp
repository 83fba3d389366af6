// The scene parser, and the simulated sound card recording what a parsed scene holds: each of
// the first few signals and bands tuned in, so that keying, drift and modulation run and a band
// is heard whole and across the band's edge.
#include "sim/scene.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "sim/baseband.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    sim::Scene scene;
    try {
        scene = sim::parseScene(in, "fuzz.scene");
    } catch (const sim::SceneError&) {
        return 0;
    }
    sim::Baseband baseband(scene);
    std::vector<int16_t> buffer(2 * 1024);
    const size_t tuned = std::min<size_t>(scene.signals.size(), 4);
    for (size_t k = 0; k < tuned; ++k) {
        const double hz = std::max(0.0, scene.signals[k].frequencyHz - 1000);
        const sim::LoSetting lo{hz, scene.crystalHz, 0, false, 0};
        baseband.generate(lo, buffer);
    }
    for (const sim::Band& band : scene.bands) {
        for (const double offset : {0.0, 24000.0}) {
            const double hz = std::max(0.0, band.centreHz - offset);
            baseband.generate({hz, scene.crystalHz, 0, false, 0}, buffer);
        }
    }
    baseband.generate({0, scene.crystalHz, 0, false, 0}, buffer);
    return 0;
}

#include "measure/noise_density.h"

namespace velmora::measure {

NoiseDensity noiseDensity(const Trace&, double, int) {
    return {};
}
double noiseDetectionBiasDb(const TraceProcessing&) {
    return 0;
}

}  // namespace velmora::measure

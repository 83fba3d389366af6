#include "measure/trace_spectrum.h"

namespace velmora::measure {

TraceSpectrum spectrumOf(const Trace&) {
    return {};
}
double resolutionBandwidthHz(const Trace& trace) {
    return trace.processing.rbwHz;
}
double dbfsOfLevel(const Trace&, int16_t) {
    return 0;
}
double dbfsAt(const Trace&, double) {
    return 0;
}

}  // namespace velmora::measure

/*
 * Turns dBFS readings into dBm with a stored offset, and derives that offset from one known level.
 */
#include "measure/calibration.h"

#include <cmath>
#include <stdexcept>

namespace velmora::measure {

double Calibration::dbm(double dbfs, double attenuationDb) const {
    return calibrated ? dbfs + offsetDb + attenuationDb : dbfs;
}

const char* Calibration::unit() const {
    return calibrated ? "dBm" : "dBFS";
}

const char* Calibration::densityUnit() const {
    return calibrated ? "dBm/Hz" : "dBFS/Hz";
}

Calibration calibrationFrom(double readDbfs, double trueDbm, double attenuationDb) {
    if (!std::isfinite(readDbfs) || !std::isfinite(trueDbm) || !std::isfinite(attenuationDb))
        throw std::invalid_argument(
            "calibrationFrom: the levels and the attenuation must be finite");
    // Solves dbm() for the offset: -50 dBFS read with 10 dB of attenuation for a true -70 dBm
    // gives -30.
    return {true, trueDbm - readDbfs - attenuationDb};
}

}  // namespace velmora::measure

#include "measure/calibration.h"

namespace velmora::measure {

double Calibration::dbm(double dbfs, double attenuationDb) const {
    return calibrated ? dbfs + offsetDb + attenuationDb : dbfs;
}
const char* Calibration::unit() const {
    return calibrated ? "dBm" : "dB";
}
const char* Calibration::densityUnit() const {
    return calibrated ? "dBm/Hz" : "dB/Hz";
}
Calibration calibrationFrom(double, double, double) {
    return {};
}

}  // namespace velmora::measure

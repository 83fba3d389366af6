#pragma once

namespace velmora::measure {

// A receiver's calibration: dBm = dBFS + offsetDb + attenuationDb, the attenuator's setting
// added back so that a level stays true when the attenuation changes. Default: uncalibrated.
struct Calibration {
    bool calibrated = false;
    double offsetDb = 0;

    // The level in dBm of `dbfs` read with `attenuationDb` of attenuation; dbfs unchanged when
    // uncalibrated.
    double dbm(double dbfs, double attenuationDb) const;
    // "dBm" when calibrated, "dBFS" otherwise; per Hz: "dBm/Hz" or "dBFS/Hz".
    const char* unit() const;
    const char* densityUnit() const;
};

// What a readout needs to give a level in its unit: the receiver's calibration and the
// attenuation set now.
struct LevelScale {
    Calibration calibration;
    double attenuationDb = 0;

    double level(double dbfs) const { return calibration.dbm(dbfs, attenuationDb); }
    // The dBFS of a level in this scale's unit.
    double dbfs(double level) const {
        return calibration.calibrated ? level - calibration.offsetDb - attenuationDb : level;
    }
};

// The calibration that makes `readDbfs`, read with `attenuationDb`, read `trueDbm`. Errors
// (std::invalid_argument): a value not finite.
Calibration calibrationFrom(double readDbfs, double trueDbm, double attenuationDb);

}  // namespace velmora::measure

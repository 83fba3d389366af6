#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/settings_store.h"
#include "core/window_context.h"
#include "display/display.h"

namespace velmora {

// Levels in dBm: Misc > "Calibrate..." takes the true level in dBm of a known signal under
// marker A and keeps the offset that makes it read so in the program's settings, one for each
// receiver (the board with its sound card, each SDR, the simulated receiver); a recording has
// none. "Clear Calibration" forgets the receiver's. The attenuator's setting is added back, so
// a calibrated level stays true when the attenuation changes.
class CalibrationMenu {
  public:
    // The receiver in use as its calibration knows it ("board hw:1,0", "sdr RTLSDR 00000001"),
    // or nullopt for one that cannot be calibrated (a recording).
    using ReceiverIdentity = std::function<std::optional<std::string>()>;

    // Reads the calibration the settings keep for the receiver in use.
    CalibrationMenu(WindowContext& context, Display& display, SettingsStore& settings,
                    ReceiverIdentity identity);

    void menuCalibrate_Click();
    void menuClearCalibration_Click();

    // Reads the calibration kept for the receiver in use now (another sound input chosen).
    void receiverChanged();

    // Calibrates so that the signal under marker A reads `trueDbm`; a reason when it cannot.
    std::optional<std::string> calibrate(double trueDbm);

    // The settings key of a receiver's calibration: its identity with every character but
    // letters, digits, '-' and '.' written as %XX, so that no identity reaches another's key
    // or breaks the file's lines.
    static std::string settingKey(const std::string& identity);

  private:
    void keep(const std::string& value);

    WindowContext& ctx_;
    Display& display_;
    SettingsStore& settings_;
    ReceiverIdentity identity_;
};

}  // namespace velmora

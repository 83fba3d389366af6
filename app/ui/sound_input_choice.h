#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "audio/alsa_devices.h"
#include "core/window_context.h"
#include "ui/program_settings.h"

namespace velmora::ui {

// The sound card the board's I/Q is recorded from: the ALSA capture device given with
// --audio-device, else the one chosen with the Misc menu's "Sound Input..." item (remembered
// between runs under the key sound-input), else "default". A choice takes effect when the input
// next opens (the next Start after a Stop). On another receiver the item is disabled.
class SoundInputChoice {
  public:
    static constexpr const char* kSettingKey = "sound-input";
    // Asks the user for a device among `pcms`, `current` preselected; nullopt: cancelled.
    using Chooser = std::function<std::optional<std::string>(
        const std::vector<audio::CapturePcm>& pcms, const std::string& current)>;

    SoundInputChoice(WindowContext& context, ProgramSettings& settings, std::string given,
                     Chooser chooser, bool soundCardInUse);

    const std::string& device() const { return device_; }
    // The ALSA input on the device chosen when it opens.
    SoundInputFactory factory() const;
    // Called when the user has chosen another sound input.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

  private:
    void menuSoundInput_Click();

    WindowContext& ctx_;
    ProgramSettings& settings_;
    Chooser chooser_;
    std::string device_;
    std::function<void()> changed_;
};

// The chooser of the window: a list of the capture devices that also takes a name typed in.
std::optional<std::string> chooseInDialog(const std::vector<audio::CapturePcm>& pcms,
                                          const std::string& current);

}  // namespace velmora::ui

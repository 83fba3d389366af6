#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/settings_store.h"

namespace velmora::ui {

// The program's own settings kept between runs, apart from SaveParams' SAinit (whose format
// stays as it is): $XDG_CONFIG_HOME/velmora/velmora.conf (by default
// ~/.config/velmora/velmora.conf), one "key=value" a line. Keys it does not know are kept.
class ProgramSettings : public SettingsStore {
  public:
    // The file's place; nullopt without a configuration folder (no $XDG_CONFIG_HOME, no $HOME).
    static std::optional<std::filesystem::path> defaultPath();

    explicit ProgramSettings(std::optional<std::filesystem::path> path = defaultPath())
        : path_(std::move(path)) {}

    // The value of `key`; empty when it is not set or the file cannot be read.
    std::string value(const std::string& key) const override;
    // Writes `key`, keeping the other lines; false with `error` saying why it could not.
    bool setValue(const std::string& key, const std::string& value, std::string& error) override;

  private:
    std::optional<std::filesystem::path> path_;
};

}  // namespace velmora::ui

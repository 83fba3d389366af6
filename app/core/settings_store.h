#pragma once

#include <string>

namespace velmora {

// The program's own settings kept between runs, key by key (velmora.conf).
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The value of `key`; empty when it is not set.
    virtual std::string value(const std::string& key) const = 0;
    // Writes `key`; false with `error` saying why it could not.
    virtual bool setValue(const std::string& key, const std::string& value, std::string& error) = 0;
};

}  // namespace velmora

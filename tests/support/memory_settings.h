#pragma once

#include <map>
#include <string>

#include "core/settings_store.h"

namespace apptest {

// The program's settings kept in memory, for a test's one window.
class MemorySettings : public velmora::SettingsStore {
  public:
    std::string value(const std::string& key) const override {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
    bool setValue(const std::string& key, const std::string& value, std::string&) override {
        values[key] = value;
        return true;
    }

    std::map<std::string, std::string> values;
};

}  // namespace apptest

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hid {

// The report descriptor of a hidraw node (/dev/hidrawN), read with the hidraw ioctls; nullopt
// when the node cannot be opened or does not answer.
std::optional<std::vector<uint8_t>> readHidrawDescriptor(const std::string& path);

}  // namespace hid

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hid {

// A receiver board present on the machine, and whether this user may open it.
struct FoundBoard {
    std::string path;  // its raw HID node, /dev/hidrawN
    uint16_t productId = 0;
    std::string openError;  // empty when it opens; else the system's reason
};

// The boards among the present HID interfaces, in the system's order.
std::vector<FoundBoard> findBoards();

}  // namespace hid

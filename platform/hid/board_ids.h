#pragma once

#include <cstdint>

namespace hid {

// The receiver's USB I/O board: its vendor id, and the product ids of the boards the USB
// control drives (1, 4 to 8 and 16 to 20).
inline constexpr uint16_t kBoardVendorId = 0x0CB2;

constexpr bool isBoardProduct(uint16_t productId) {
    return productId == 1 || (productId >= 4 && productId <= 8) ||
           (productId >= 16 && productId <= 20);
}

}  // namespace hid

#pragma once

#include <cstdint>
#include <span>

namespace hid {

// Report lengths in bytes as the platform reports them: the longest report of each kind plus
// the report-ID byte, which is counted even when the device uses no report IDs. 0 when the
// device has no report of that kind.
struct ReportLengths {
    uint16_t input = 0;
    uint16_t output = 0;
    uint16_t feature = 0;
    bool numbered = false;  // the descriptor declares report IDs
};

// Reads the main and global items of a HID report descriptor. A truncated or malformed
// descriptor yields what its whole items describe.
ReportLengths parseReportLengths(std::span<const uint8_t> descriptor);

}  // namespace hid

// The HID report descriptor parser, fed what a device (or a forged one) reports.
#include <cstdint>
#include <span>

#include "hid/report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hid::parseReportLengths(std::span(data, size));
    return 0;
}

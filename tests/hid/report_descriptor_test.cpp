#include "hid/report_descriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A vendor-defined I/O board: eight bytes in, eight bytes out, no report IDs.
const std::vector<uint8_t> kVendorIo = {
    0x06, 0x00, 0xFF,  // Usage Page (vendor 0xFF00)
    0x09, 0x01,        // Usage (1)
    0xA1, 0x01,        // Collection (Application)
    0x19, 0x01,        //   Usage Minimum (1)
    0x29, 0x08,        //   Usage Maximum (8)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8)
    0x95, 0x08,        //   Report Count (8)
    0x81, 0x02,        //   Input (Data, Var, Abs)
    0x19, 0x01,        //   Usage Minimum (1)
    0x29, 0x08,        //   Usage Maximum (8)
    0x91, 0x02,        //   Output (Data, Var, Abs)
    0xC0,              // End Collection
};

// The boot keyboard: modifiers, a reserved byte and six key codes in; five LEDs and padding out.
const std::vector<uint8_t> kBootKeyboard = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,              // Generic Desktop, Keyboard, Application
    0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00,  // modifier keys
    0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02,  //   8 x 1 bit input
    0x95, 0x01, 0x75, 0x08, 0x81, 0x01,              //   1 x 8 bit constant input
    0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01,  // LEDs
    0x29, 0x05, 0x91, 0x02,                          //   5 x 1 bit output
    0x95, 0x01, 0x75, 0x03, 0x91, 0x01,              //   3 bit constant output
    0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x25, 0x65,  // key codes
    0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00,  //   6 x 8 bit array input
    0xC0,
};

// The boot mouse: three buttons, padding, X and Y.
const std::vector<uint8_t> kBootMouse = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00,  // Mouse, Pointer
    0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01,  // buttons
    0x95, 0x03, 0x75, 0x01, 0x81, 0x02,                          //   3 x 1 bit
    0x95, 0x01, 0x75, 0x05, 0x81, 0x01,                          //   5 bit padding
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F,  // X, Y
    0x75, 0x08, 0x95, 0x02, 0x81, 0x06,                          //   2 x 8 bit relative
    0xC0, 0xC0,
};

// A keyboard (report 1) and a consumer control (report 2) on one interface.
const std::vector<uint8_t> kKeyboardWithConsumer = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x01,              // Keyboard, Report ID 1
    0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,  // modifier keys
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02,                          //   8 x 1 bit input
    0x95, 0x01, 0x75, 0x08, 0x81, 0x01,                          //   8 bit constant input
    0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01, 0x29, 0x05,  // LEDs
    0x91, 0x02,                                                  //   5 x 1 bit output
    0x95, 0x01, 0x75, 0x03, 0x91, 0x01,                          //   3 bit constant output
    0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07,  // key codes
    0x19, 0x00, 0x29, 0x65, 0x81, 0x00,                          //   6 x 8 bit input
    0xC0,                                                        // End Collection
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02,              // Consumer, Report ID 2
    0x15, 0x00, 0x26, 0x3C, 0x02, 0x19, 0x00, 0x2A, 0x3C, 0x02,  // usages 0 to 0x23C
    0x75, 0x10, 0x95, 0x01, 0x81, 0x00,                          //   1 x 16 bit input
    0xC0,                                                        // End Collection
};

// A feature report described with four-byte items, inside Push and Pop: the popped report
// size (8) and count (2) apply again to the input after it.
const std::vector<uint8_t> kPushPopFeature = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // vendor collection
    0x75, 0x08, 0x95, 0x02,                    // Report Size 8, Report Count 2
    0xA4,                                      // Push
    0x77, 0x10, 0x00, 0x00, 0x00,              //   Report Size (16), four-byte form
    0x97, 0x05, 0x00, 0x00, 0x00,              //   Report Count (5), four-byte form
    0xB1, 0x02,                                //   Feature (Data, Var, Abs)
    0xB4,                                      // Pop
    0x81, 0x02,                                // Input: 2 x 8 bit
    0xFE, 0x02, 0x10, 0xAA, 0xBB,              // a long item, skipped whole
    0x91, 0x02,                                // Output: 2 x 8 bit
    0xC0,
};

struct Case {
    std::string name;
    std::vector<uint8_t> descriptor;
    uint16_t input;
    uint16_t output;
    uint16_t feature;
    bool numbered;
};

TEST(ReportDescriptor, LengthsIncludeTheReportIdByte) {
    const Case cases[] = {
        {"vendor I/O board", kVendorIo, 9, 9, 0, false},
        {"boot keyboard", kBootKeyboard, 9, 2, 0, false},
        {"boot mouse", kBootMouse, 4, 0, 0, false},
        {"longest numbered report", kKeyboardWithConsumer, 9, 2, 0, true},
        {"push, pop and long items", kPushPopFeature, 3, 3, 11, false},
        {"empty", {}, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hid::ReportLengths lengths = hid::parseReportLengths(c.descriptor);
        EXPECT_EQ(lengths.input, c.input);
        EXPECT_EQ(lengths.output, c.output);
        EXPECT_EQ(lengths.feature, c.feature);
        EXPECT_EQ(lengths.numbered, c.numbered);
    }
}

TEST(ReportDescriptor, TruncatedDescriptorKeepsItsWholeItems) {
    // Cut inside the Input item (prefix present, data byte missing), then just after it.
    const std::vector<uint8_t> cutInside(kVendorIo.begin(), kVendorIo.begin() + 21);
    const std::vector<uint8_t> cutAfter(kVendorIo.begin(), kVendorIo.begin() + 22);
    EXPECT_EQ(hid::parseReportLengths(cutInside).input, 0);
    const hid::ReportLengths after = hid::parseReportLengths(cutAfter);
    EXPECT_EQ(after.input, 9);
    EXPECT_EQ(after.output, 0);

    // A long item whose data runs past the end, a lone long-item prefix, and a four-byte item
    // cut short, each after a whole 1-byte input.
    const std::vector<std::vector<uint8_t>> cutItems = {
        {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xFE, 0x40, 0x10, 0x01},
        {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xFE},
        {0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x97, 0x01, 0x00},
    };
    for (const auto& descriptor : cutItems)
        EXPECT_EQ(hid::parseReportLengths(descriptor).input, 2);
}

TEST(ReportDescriptor, HugeReportsSaturateAtTheLargestLength) {
    // 2^32 - 1 fields of 2^32 - 1 bits, twice over.
    const std::vector<uint8_t> huge = {
        0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02, 0x81, 0x02,
    };
    EXPECT_EQ(hid::parseReportLengths(huge).input, UINT16_MAX);
}

}  // namespace

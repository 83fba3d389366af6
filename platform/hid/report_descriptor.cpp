/*
 * Walks the descriptor item by item while keeping the current global state, and adds the bits of
 * each input, output or feature item to a total for its kind and report ID. Global items only
 * change the state that later main items use, so their order matters. At the end the largest total
 * of each kind becomes a byte length.
 */
#include "hid/report_descriptor.h"

#include <algorithm>
#include <array>
#include <vector>

namespace hid {

namespace {

enum ItemType : uint8_t { kMain = 0, kGlobal = 1 };

enum MainTag : uint8_t { kInput = 8, kOutput = 9, kFeature = 11 };

enum GlobalTag : uint8_t {
    kReportSize = 7,
    kReportId = 8,
    kReportCount = 9,
    kPush = 10,
    kPop = 11
};

constexpr uint8_t kLongItemPrefix = 0xFE;
// Deeper Push nesting than this is not met in real descriptors; further pushes are ignored.
constexpr size_t kMaxPushDepth = 32;
// Sums stop here: far beyond any length the 16-bit result can express.
constexpr uint64_t kBitCap = uint64_t{1} << 40;

struct Globals {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

// Bits of each report, by kind and report ID.
using BitTable = std::array<std::array<uint64_t, 256>, 3>;

uint16_t lengthOf(const std::array<uint64_t, 256>& bits) {
    const uint64_t longest = *std::max_element(bits.begin(), bits.end());
    if (longest == 0)
        return 0;
    // Rounds up to whole bytes and adds the ID byte: 12 bits give (12 + 7) / 8 + 1 = 3.
    return static_cast<uint16_t>(std::min<uint64_t>((longest + 7) / 8 + 1, UINT16_MAX));
}

}  // namespace

ReportLengths parseReportLengths(std::span<const uint8_t> descriptor) {
    BitTable bits{};
    Globals globals;
    std::vector<Globals> stack;
    bool numbered = false;

    size_t pos = 0;
    while (pos < descriptor.size()) {
        const uint8_t prefix = descriptor[pos];
        if (prefix == kLongItemPrefix) {
            if (pos + 1 >= descriptor.size())
                break;
            // A long item is prefix, data length, tag, then data, so a length byte of 4 moves pos
            // on by 7.
            pos += 3 + size_t{descriptor[pos + 1]};
            continue;
        }
        // Size code 3 stands for four data bytes; 0 to 2 are the count itself. Prefix 0x75 splits
        // into size 1, type 1 and tag 7, a report size held in one byte.
        const size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (pos + 1 + size > descriptor.size())
            break;
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= uint32_t{descriptor[pos + 1 + i]} << (8 * i);
        pos += 1 + size;

        const uint8_t type = (prefix >> 2) & 3;
        const uint8_t tag = prefix >> 4;
        if (type == kMain) {
            int kind = -1;
            if (tag == kInput)
                kind = 0;
            else if (tag == kOutput)
                kind = 1;
            else if (tag == kFeature)
                kind = 2;
            if (kind >= 0) {
                uint64_t& sum = bits[kind][globals.reportId];
                const uint64_t added = uint64_t{globals.reportSize} * globals.reportCount;
                // The product is formed in 64 bits, where two 32-bit factors cannot overflow, and
                // both caps keep the running sum from wrapping however many items follow.
                sum = std::min(kBitCap, sum + std::min(kBitCap, added));
            }
        } else if (type == kGlobal) {
            switch (tag) {
                case kReportSize:
                    globals.reportSize = value;
                    break;
                case kReportId:
                    globals.reportId = static_cast<uint8_t>(value);
                    numbered = true;
                    break;
                case kReportCount:
                    globals.reportCount = value;
                    break;
                case kPush:
                    if (stack.size() < kMaxPushDepth)
                        stack.push_back(globals);
                    break;
                case kPop:
                    if (!stack.empty()) {
                        // Pop brings back the report ID along with size and count, so later fields
                        // are added to the restored ID's total.
                        globals = stack.back();
                        stack.pop_back();
                    }
                    break;
                default:
                    break;
            }
        }
    }

    ReportLengths lengths;
    lengths.input = lengthOf(bits[0]);
    lengths.output = lengthOf(bits[1]);
    lengths.feature = lengthOf(bits[2]);
    lengths.numbered = numbered;
    return lengths;
}

}  // namespace hid

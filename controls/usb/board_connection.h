#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hid/transport.h"

namespace usb {

// Request codes of an output report.
enum RequestCode : uint8_t {
    kWritePort0 = 1,
    kWritePort1 = 2,
    kReadPort0 = 3,
    kReadPort1 = 4,
};

// How long a waited read waits for the board's answer before the board counts as lost.
inline constexpr int kReadTimeoutMs = 6000;

// Finding the board among the HID interfaces, and one report at a time to and from it.
// Nothing here reports a failure: a missing board makes writes no-ops and reads 0. A write that
// fails looks for the board at once and is made again there; a board still lost (or lost by a
// read that times out) is looked for again by the next operation.
class BoardConnection {
  public:
    // Gives the HID transport to use, or nullptr when none is to be had; asked at each
    // discovery until it gives one, which is then kept.
    using TransportSource = std::function<std::unique_ptr<hid::Transport>()>;

    explicit BoardConnection(TransportSource source);
    ~BoardConnection();
    BoardConnection(const BoardConnection&) = delete;
    BoardConnection& operator=(const BoardConnection&) = delete;

    // DevFound: the board is found and both handles are open.
    bool devFound() const { return devFound_; }

    // Find_USB_Device: the first accepted board in enumeration order, opened twice.
    bool findDevice();
    // ReadCaps: the report lengths of the open board.
    void readCaps();
    // A request with its code and value in one output report. A value outside 0..255 raises
    // Overflow before anything is sent. A write that fails looks for the board again and
    // makes the write once more on the board found; failing again, the board is lost.
    void sendRequest(uint8_t code, int value);
    // ReportByte of one input report, waiting at most kReadTimeoutMs; a time-out loses the board.
    uint8_t waitedRead();
    // ReportByte of an input report the platform already holds, else 0; never waits.
    uint8_t unwaitedRead();

  private:
    void closeHandles();
    // Writes outData_ as one output report on the open board; false when the write failed.
    bool writeReport();
    // A zeroed buffer for one input report; always long enough to hold the answer byte.
    std::vector<uint8_t> readBuffer() const;

    TransportSource source_;
    std::unique_ptr<hid::Transport> transport_;
    bool devFound_ = false;
    std::string devPath_;
    hid::Handle writeHandle_ = hid::kInvalidHandle;
    hid::Handle readHandle_ = hid::kInvalidHandle;
    uint16_t inLen_ = 0;
    uint16_t outLen_ = 0;
    // Request code, value, and six bytes that stay 0.
    std::array<uint8_t, 8> outData_{};
};

}  // namespace usb

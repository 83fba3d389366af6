#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hid {

// An open HID interface as a transport hands it out; kInvalidHandle when an open failed.
using Handle = int32_t;
inline constexpr Handle kInvalidHandle = -1;

enum class OpenMode {
    Blocking,    // for writes and the capability read
    Overlapped,  // for reads whose wait is bounded by a time-out
};

struct Attributes {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// Report lengths in bytes as the platform counts them: the report-ID byte is included even for
// a device that uses no report IDs (it then reads and writes a 0 there). 0 = no such report.
struct Capabilities {
    uint16_t inputReportLength = 0;
    uint16_t outputReportLength = 0;
};

enum class WaitResult { Done, TimedOut, Failed };

// The operations a HID board is reached by. One read at a time may be outstanding per handle.
class Transport {
  public:
    virtual ~Transport() = default;

    // Device paths of all present HID interfaces, in the platform's enumeration order.
    virtual std::vector<std::string> listInterfaces() = 0;
    // Opens a path for reading and writing, shared with other openers. A path that is missing or
    // that the user may not open gives kInvalidHandle.
    virtual Handle open(const std::string& path, OpenMode mode) = 0;
    // nullopt when the handle is invalid or the device no longer answers.
    virtual std::optional<Attributes> attributes(Handle handle) = 0;
    virtual std::optional<Capabilities> capabilities(Handle handle) = 0;
    // Blocking write of one whole output report, byte 0 being the report ID. False on failure.
    virtual bool writeReport(Handle handle, std::span<const uint8_t> report) = 0;
    // Starts reading one input report (report-ID byte first) into buffer. A report the platform
    // has already received lands there before this returns. The buffer must stay valid until
    // wait() reports Done or Failed, or until cancel() or close() on the handle.
    virtual void startRead(Handle handle, std::span<uint8_t> buffer) = 0;
    // Waits at most timeoutMs for the read started on the handle. Failed also when no read was
    // started. After TimedOut the read is still outstanding.
    virtual WaitResult wait(Handle handle, int timeoutMs) = 0;
    // Abandons an outstanding read on the handle; its buffer is no longer touched.
    virtual void cancel(Handle handle) = 0;
    virtual void close(Handle handle) = 0;
};

}  // namespace hid

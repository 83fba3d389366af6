#pragma once

#include <map>

#include "hid/report_descriptor.h"
#include "hid/transport.h"

struct hid_device_;

namespace hid {

// The transport on hidapi's hidraw backend. Both open modes give an ordinary hidapi device: a
// read is bounded by hid_read_timeout, so no second kind of handle is needed. Report lengths
// come from the report descriptor, which hidapi does not expose.
class HidapiTransport : public Transport {
  public:
    HidapiTransport();
    ~HidapiTransport() override;
    HidapiTransport(const HidapiTransport&) = delete;
    HidapiTransport& operator=(const HidapiTransport&) = delete;

    std::vector<std::string> listInterfaces() override;
    Handle open(const std::string& path, OpenMode mode) override;
    std::optional<Attributes> attributes(Handle handle) override;
    std::optional<Capabilities> capabilities(Handle handle) override;
    bool writeReport(Handle handle, std::span<const uint8_t> report) override;
    void startRead(Handle handle, std::span<uint8_t> buffer) override;
    WaitResult wait(Handle handle, int timeoutMs) override;
    void cancel(Handle handle) override;
    void close(Handle handle) override;

  private:
    enum class ReadState { Idle, Pending, Done, Failed };
    struct Device {
        hid_device_* device = nullptr;
        ReportLengths lengths;
        ReadState read = ReadState::Idle;
        std::span<uint8_t> buffer;
    };

    Device* find(Handle handle);
    // One report into device.buffer, report-ID byte first; hidapi's result (> 0 bytes, 0 on
    // time-out, -1 on failure).
    int readReport(Device& device, int timeoutMs);

    std::map<Handle, Device> devices_;
    Handle nextHandle_ = 1;
};

}  // namespace hid

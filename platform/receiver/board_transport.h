#pragma once

#include <map>
#include <memory>

#include "hid/transport.h"
#include "receiver/board_ports.h"

namespace receiver {

// A receiver's board as the one HID interface of a machine: vendor 0x0CB2, product 1, input
// and output reports of 9 bytes with the report-ID byte. An output report carries a request
// code in byte 1 and a value in byte 2; a port read is answered with an input report holding
// the port's value in byte 2.
class BoardTransport : public hid::Transport {
  public:
    static constexpr const char* kPath = "receiver:board";
    static constexpr uint16_t kVendorId = 0x0CB2;
    static constexpr uint16_t kProductId = 1;

    explicit BoardTransport(std::shared_ptr<BoardHost> host);

    std::vector<std::string> listInterfaces() override;
    hid::Handle open(const std::string& path, hid::OpenMode mode) override;
    std::optional<hid::Attributes> attributes(hid::Handle handle) override;
    std::optional<hid::Capabilities> capabilities(hid::Handle handle) override;
    // Only whole output reports with report ID 0 are taken.
    bool writeReport(hid::Handle handle, std::span<const uint8_t> report) override;
    void startRead(hid::Handle handle, std::span<uint8_t> buffer) override;
    hid::WaitResult wait(hid::Handle handle, int timeoutMs) override;
    void cancel(hid::Handle handle) override;
    void close(hid::Handle handle) override;

  private:
    // The pipe of a handle that still reaches the board; nullptr once the board was unplugged.
    InputPipe* find(hid::Handle handle);

    std::shared_ptr<BoardHost> host_;
    struct Open {
        std::shared_ptr<InputPipe> pipe;
        uint64_t connection;  // of the board when it was opened
    };
    std::map<hid::Handle, Open> handles_;
    hid::Handle nextHandle_ = 1;
};

}  // namespace receiver

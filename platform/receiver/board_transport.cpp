/*
 * Presents the board behind host_ as a HID device with a single path. open() attaches a fresh
 * InputPipe to the host and files it under a new handle; reads, waits and cancels go to that pipe,
 * while output reports become requests to the host. Every call that uses an open handle goes
 * through find() first, so a handle dies with the connection it was opened on.
 */
#include "receiver/board_transport.h"

namespace receiver {

BoardTransport::BoardTransport(std::shared_ptr<BoardHost> host) : host_(std::move(host)) {}

std::vector<std::string> BoardTransport::listInterfaces() {
    if (!host_->plugged())
        return {};
    return {kPath};
}

hid::Handle BoardTransport::open(const std::string& path, hid::OpenMode) {
    if (path != kPath || !host_->plugged())
        return hid::kInvalidHandle;
    auto pipe = std::make_shared<InputPipe>();
    host_->attach(pipe);
    // A handle opened while the host reports connection 3 is refused by find() once it reports 4,
    // even if the board is plugged in again.
    handles_.emplace(nextHandle_, Open{std::move(pipe), host_->connection()});
    return nextHandle_++;
}

InputPipe* BoardTransport::find(hid::Handle handle) {
    const auto it = handles_.find(handle);
    if (it == handles_.end() || !host_->plugged() || it->second.connection != host_->connection())
        return nullptr;
    return it->second.pipe.get();
}

std::optional<hid::Attributes> BoardTransport::attributes(hid::Handle handle) {
    if (find(handle) == nullptr)
        return std::nullopt;
    return hid::Attributes{kVendorId, kProductId};
}

std::optional<hid::Capabilities> BoardTransport::capabilities(hid::Handle handle) {
    if (find(handle) == nullptr)
        return std::nullopt;
    return hid::Capabilities{InputPipe::kReportLength, InputPipe::kReportLength};
}

bool BoardTransport::writeReport(hid::Handle handle, std::span<const uint8_t> report) {
    // The size is tested before report[0], so an empty report is refused without being read.
    if (find(handle) == nullptr || report.size() != InputPipe::kReportLength || report[0] != 0)
        return false;
    host_->request(report[1], report[2]);
    return true;
}

void BoardTransport::startRead(hid::Handle handle, std::span<uint8_t> buffer) {
    if (InputPipe* pipe = find(handle))
        pipe->startRead(buffer);
}

hid::WaitResult BoardTransport::wait(hid::Handle handle, int) {
    InputPipe* pipe = find(handle);
    return pipe == nullptr ? hid::WaitResult::Failed : pipe->wait();
}

void BoardTransport::cancel(hid::Handle handle) {
    if (InputPipe* pipe = find(handle))
        pipe->cancel();
}

void BoardTransport::close(hid::Handle handle) {
    // An unknown handle is ignored; numbers are not reused, as nextHandle_ only grows.
    handles_.erase(handle);
}

}  // namespace receiver

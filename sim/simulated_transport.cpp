/*
 * Offers the simulated board as a HID device with a single path. open() gives each handle its own
 * pipe, attaches that to the receiver and notes the connection count of the moment. Later calls,
 * close() aside, look the handle up with find(), so that unplugging the board makes it fail at
 * once.
 */
#include "simulated_transport.h"

namespace sim {

SimulatedTransport::SimulatedTransport(std::shared_ptr<Receiver> receiver)
    : receiver_(std::move(receiver)) {}

std::vector<std::string> SimulatedTransport::listInterfaces() {
    if (!receiver_->plugged())
        return {};
    return {kPath};
}

hid::Handle SimulatedTransport::open(const std::string& path, hid::OpenMode) {
    if (path != kPath || !receiver_->plugged())
        return hid::kInvalidHandle;
    auto pipe = std::make_shared<InputPipe>();
    receiver_->attach(pipe);
    // The key is the number returned below; the counter moves on afterwards, so a closed handle's
    // number is not given out again.
    handles_.emplace(nextHandle_, Open{std::move(pipe), receiver_->connection()});
    return nextHandle_++;
}

// A handle opened at connection 0 stays dead once replugging has made it 1. The pointer is
// borrowed from the map and must not be used after close().
InputPipe* SimulatedTransport::find(hid::Handle handle) {
    const auto it = handles_.find(handle);
    if (it == handles_.end() || !receiver_->plugged() ||
        it->second.connection != receiver_->connection())
        return nullptr;
    return it->second.pipe.get();
}

std::optional<hid::Attributes> SimulatedTransport::attributes(hid::Handle handle) {
    if (find(handle) == nullptr)
        return std::nullopt;
    return hid::Attributes{kVendorId, kProductId};
}

std::optional<hid::Capabilities> SimulatedTransport::capabilities(hid::Handle handle) {
    if (find(handle) == nullptr)
        return std::nullopt;
    return hid::Capabilities{InputPipe::kReportLength, InputPipe::kReportLength};
}

bool SimulatedTransport::writeReport(hid::Handle handle, std::span<const uint8_t> report) {
    // The length is tested before byte 0, the report ID, is read; the request's code and value
    // follow it.
    if (find(handle) == nullptr || report.size() != InputPipe::kReportLength || report[0] != 0)
        return false;
    receiver_->request(report[1], report[2]);
    return true;
}

// A dead handle is passed over silently here; wait() then reports Failed.
void SimulatedTransport::startRead(hid::Handle handle, std::span<uint8_t> buffer) {
    if (InputPipe* pipe = find(handle))
        pipe->startRead(buffer);
}

hid::WaitResult SimulatedTransport::wait(hid::Handle handle, int) {
    InputPipe* pipe = find(handle);
    return pipe == nullptr ? hid::WaitResult::Failed : pipe->wait();
}

void SimulatedTransport::cancel(hid::Handle handle) {
    if (InputPipe* pipe = find(handle))
        pipe->cancel();
}

// Works on an unplugged handle too, and does nothing for an unknown one.
void SimulatedTransport::close(hid::Handle handle) {
    handles_.erase(handle);
}

}  // namespace sim

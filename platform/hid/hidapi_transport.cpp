/*
 * Carries HID reports over hidapi behind numbered handles and a read in two steps. open pairs a
 * hidapi device with the report lengths from its descriptor, and later calls find both by handle.
 * startRead lends a buffer and polls once; wait then blocks if nothing was queued and gives the
 * outcome. No thread works in between, and the buffer must stay alive until wait returns Done or
 * Failed, or cancel or close ends the read.
 */
#include "hid/hidapi_transport.h"

#include <hidapi.h>

#include <algorithm>
#include <set>

#include "hid/hidraw_descriptor.h"

namespace hid {

HidapiTransport::HidapiTransport() {
    hid_init();
}

HidapiTransport::~HidapiTransport() {
    for (auto& [handle, device] : devices_)
        hid_close(device.device);
}

std::vector<std::string> HidapiTransport::listInterfaces() {
    std::vector<std::string> paths;
    // hidapi lists a node once for each top-level collection; the node is one interface.
    std::set<std::string> seen;
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        if (info->path != nullptr && seen.insert(info->path).second)
            paths.emplace_back(info->path);
    }
    hid_free_enumeration(list);
    return paths;
}

// The descriptor is read first, so that a failure there leaves no open device to close.
Handle HidapiTransport::open(const std::string& path, OpenMode) {
    const auto descriptor = readHidrawDescriptor(path);
    if (!descriptor)
        return kInvalidHandle;
    hid_device* device = hid_open_path(path.c_str());
    if (device == nullptr)
        return kInvalidHandle;
    // Numbers count up and are not reused after close, so an old handle finds nothing instead of
    // another device.
    const Handle handle = nextHandle_++;
    Device& entry = devices_[handle];
    entry.device = device;
    entry.lengths = parseReportLengths(*descriptor);
    return handle;
}

HidapiTransport::Device* HidapiTransport::find(Handle handle) {
    auto it = devices_.find(handle);
    return it == devices_.end() ? nullptr : &it->second;
}

std::optional<Attributes> HidapiTransport::attributes(Handle handle) {
    Device* device = find(handle);
    if (device == nullptr)
        return std::nullopt;
    // The info belongs to the open device and must not be freed here.
    const hid_device_info* info = hid_get_device_info(device->device);
    if (info == nullptr)
        return std::nullopt;
    return Attributes{info->vendor_id, info->product_id};
}

std::optional<Capabilities> HidapiTransport::capabilities(Handle handle) {
    Device* device = find(handle);
    if (device == nullptr)
        return std::nullopt;
    return Capabilities{device->lengths.input, device->lengths.output};
}

bool HidapiTransport::writeReport(Handle handle, std::span<const uint8_t> report) {
    Device* device = find(handle);
    if (device == nullptr || report.empty())
        return false;
    const int written = hid_write(device->device, report.data(), report.size());
    // A partial write counts as failure, as does hidapi's -1.
    return written >= 0 && static_cast<size_t>(written) == report.size();
}

// For a device without IDs, a 64-byte report and a 65-byte buffer give offset 1: byte 0 becomes 0
// and the report fills bytes 1 to 64. The result is still 64, without the added byte. On time-out
// or failure the buffer is left as it was.
int HidapiTransport::readReport(Device& device, int timeoutMs) {
    // hidraw hands over the report ID only for devices that use report IDs; the platform's
    // reports always start with it, 0 for a device without IDs.
    const size_t offset = device.lengths.numbered ? 0 : 1;
    std::vector<uint8_t> scratch(std::max<size_t>(device.buffer.size(), device.lengths.input) + 1);
    const int count = hid_read_timeout(device.device, scratch.data(), scratch.size(), timeoutMs);
    if (count <= 0)
        return count;
    if (offset == 1)
        device.buffer[0] = 0;
    // The buffer must not be empty, or this subtraction would wrap with offset 1; startRead
    // refuses an empty one. A report longer than the room is cut, and bytes beyond a shorter one
    // keep their old content.
    const size_t room = device.buffer.size() - offset;
    std::copy_n(scratch.begin(), std::min(static_cast<size_t>(count), room),
                device.buffer.begin() + static_cast<std::ptrdiff_t>(offset));
    return count;
}

void HidapiTransport::startRead(Handle handle, std::span<uint8_t> buffer) {
    Device* device = find(handle);
    if (device == nullptr)
        return;
    device->buffer = buffer;
    if (buffer.empty()) {
        device->read = ReadState::Failed;
        return;
    }
    // A report already queued by the kernel is taken at once, as an overlapped read does.
    const int count = readReport(*device, 0);
    // The outcome is only stored here; the caller learns of it, failure included, from wait.
    device->read = count > 0    ? ReadState::Done
                   : count == 0 ? ReadState::Pending
                                : ReadState::Failed;
}

// Fails when no read was started. Done and Failed end the read, so a second wait needs a new
// startRead.
WaitResult HidapiTransport::wait(Handle handle, int timeoutMs) {
    Device* device = find(handle);
    if (device == nullptr)
        return WaitResult::Failed;
    WaitResult result = WaitResult::Failed;
    switch (device->read) {
        case ReadState::Idle:
        case ReadState::Failed:
            break;
        case ReadState::Done:
            result = WaitResult::Done;
            break;
        case ReadState::Pending: {
            const int count = readReport(*device, timeoutMs);
            // Returns before the reset below, so the read stays pending with its buffer and wait
            // can be called again.
            if (count == 0)
                return WaitResult::TimedOut;
            result = count > 0 ? WaitResult::Done : WaitResult::Failed;
            break;
        }
    }
    device->read = ReadState::Idle;
    device->buffer = {};
    return result;
}

// No kernel request has to be stopped: a report that arrives later stays queued for the next
// startRead. One that startRead has already taken is not put back.
void HidapiTransport::cancel(Handle handle) {
    if (Device* device = find(handle)) {
        device->read = ReadState::Idle;
        device->buffer = {};
    }
}

// An unknown or already closed handle does nothing. Erasing the entry also drops a pending read
// and its buffer reference.
void HidapiTransport::close(Handle handle) {
    auto it = devices_.find(handle);
    if (it == devices_.end())
        return;
    hid_close(it->second.device);
    devices_.erase(it);
}

}  // namespace hid

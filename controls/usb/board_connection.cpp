#include "usb/board_connection.h"

#include <algorithm>

#include "automation/error.h"
#include "hid/board_ids.h"

namespace usb {

namespace {

// Offset of the answer byte in an input report.
constexpr size_t kAnswerByte = 2;
// Report ID, request code and value: an output report shorter than this cannot carry a request.
constexpr size_t kRequestBytes = 3;

}  // namespace

BoardConnection::BoardConnection(TransportSource source) : source_(std::move(source)) {}

BoardConnection::~BoardConnection() {
    closeHandles();
}

void BoardConnection::closeHandles() {
    if (!transport_)
        return;
    if (readHandle_ != hid::kInvalidHandle) {
        transport_->cancel(readHandle_);
        transport_->close(readHandle_);
    }
    if (writeHandle_ != hid::kInvalidHandle)
        transport_->close(writeHandle_);
    readHandle_ = hid::kInvalidHandle;
    writeHandle_ = hid::kInvalidHandle;
}

bool BoardConnection::findDevice() {
    // Handles left open by a failed read are closed here instead of being leaked.
    closeHandles();
    devFound_ = false;
    if (!transport_ && source_)
        transport_ = source_();
    if (!transport_)
        return false;

    for (const std::string& path : transport_->listInterfaces()) {
        const hid::Handle handle = transport_->open(path, hid::OpenMode::Blocking);
        if (handle == hid::kInvalidHandle)
            continue;
        const auto attributes = transport_->attributes(handle);
        if (attributes && attributes->vendorId == hid::kBoardVendorId &&
            hid::isBoardProduct(attributes->productId)) {
            devPath_ = path;
            writeHandle_ = handle;
            break;
        }
        transport_->close(handle);
    }
    if (writeHandle_ == hid::kInvalidHandle)
        return false;

    readCaps();
    readHandle_ = transport_->open(devPath_, hid::OpenMode::Overlapped);
    if (readHandle_ == hid::kInvalidHandle) {
        closeHandles();
        return false;
    }
    devFound_ = true;
    return true;
}

void BoardConnection::readCaps() {
    const auto caps = transport_ && writeHandle_ != hid::kInvalidHandle
                          ? transport_->capabilities(writeHandle_)
                          : std::nullopt;
    inLen_ = caps ? caps->inputReportLength : 0;
    outLen_ = caps ? caps->outputReportLength : 0;
}

void BoardConnection::sendRequest(uint8_t code, int value) {
    if (value < 0 || value > 255)
        throw automation::errors::overflow();
    outData_[0] = code;
    outData_[1] = static_cast<uint8_t>(value);
    if (!devFound_ || outLen_ < kRequestBytes)
        return;
    if (writeReport())
        return;
    // The handles are dead (the board was unplugged, or reset). A board found again at once
    // gets the same report, so that no port write of a DDS load goes missing; one still away
    // is lost, and the next operation looks for it again.
    if (findDevice() && outLen_ >= kRequestBytes && writeReport())
        return;
    closeHandles();
    devFound_ = false;
}

bool BoardConnection::writeReport() {
    // A longer output report is sent whole, zero-padded: the platform takes only whole reports.
    std::vector<uint8_t> report(outLen_, 0);
    const size_t carried = std::min(outData_.size(), report.size() - 1);
    std::copy_n(outData_.begin(), carried, report.begin() + 1);
    return transport_->writeReport(writeHandle_, report);
}

std::vector<uint8_t> BoardConnection::readBuffer() const {
    return std::vector<uint8_t>(std::max<size_t>(inLen_, kAnswerByte + 1), 0);
}

uint8_t BoardConnection::waitedRead() {
    if (!devFound_)
        return 0;
    std::vector<uint8_t> buffer = readBuffer();
    transport_->startRead(readHandle_, std::span(buffer.data(), inLen_));
    switch (transport_->wait(readHandle_, kReadTimeoutMs)) {
        case hid::WaitResult::Done:
            return buffer[kAnswerByte];
        case hid::WaitResult::TimedOut:
            // The board is lost; the next operation looks for it again.
            closeHandles();
            devFound_ = false;
            return 0;
        case hid::WaitResult::Failed:
            break;
    }
    devFound_ = false;
    transport_->cancel(readHandle_);
    return buffer[kAnswerByte];
}

uint8_t BoardConnection::unwaitedRead() {
    if (!devFound_)
        return 0;
    std::vector<uint8_t> buffer = readBuffer();
    transport_->startRead(readHandle_, std::span(buffer.data(), inLen_));
    const uint8_t value = buffer[kAnswerByte];
    transport_->cancel(readHandle_);
    return value;
}

}  // namespace usb

/*
 * Matches incoming reports with the one outstanding read. deliver() fills a pending read's buffer
 * or else queues the report, startRead() takes the oldest queued report or goes pending, and
 * wait() collects the outcome. The public methods take mutex_; fill() relies on its caller holding
 * it.
 */
#include "receiver/input_pipe.h"

#include <algorithm>

namespace receiver {

void InputPipe::fill(const Report& report) {
    std::copy_n(report.begin(), std::min(report.size(), buffer_.size()), buffer_.begin());
    read_ = Read::Done;
}

void InputPipe::deliver(const Report& report) {
    std::lock_guard lock(mutex_);
    if (read_ == Read::Pending) {
        fill(report);
        return;
    }
    if (queue_.size() == kQueueLimit)
        queue_.pop_front();
    queue_.push_back(report);
}

void InputPipe::startRead(std::span<uint8_t> buffer) {
    std::lock_guard lock(mutex_);
    buffer_ = buffer;
    if (queue_.empty()) {
        read_ = Read::Pending;
        return;
    }
    fill(queue_.front());
    queue_.pop_front();
}

hid::WaitResult InputPipe::wait() {
    std::lock_guard lock(mutex_);
    switch (read_) {
        case Read::Done:
            // Done is handed out once: another wait() without a new startRead() gives Failed.
            read_ = Read::Idle;
            return hid::WaitResult::Done;
        case Read::Pending:
            return hid::WaitResult::TimedOut;
        case Read::Idle:
            break;
    }
    return hid::WaitResult::Failed;
}

void InputPipe::cancel() {
    std::lock_guard lock(mutex_);
    read_ = Read::Idle;
    buffer_ = {};
}

}  // namespace receiver

#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>

#include "hid/transport.h"

namespace receiver {

// The input reports of one open handle on the board, as the platform queues them for it, and
// the one read that may be outstanding on that handle.
class InputPipe {
  public:
    static constexpr size_t kReportLength = 9;  // report-ID byte included
    using Report = std::array<uint8_t, kReportLength>;
    // The platform keeps this many unread reports; older ones make room for new ones.
    static constexpr size_t kQueueLimit = 64;

    void deliver(const Report& report);
    // A queued report lands in `buffer` at once; otherwise the read waits for the next one.
    void startRead(std::span<uint8_t> buffer);
    // Nothing can arrive while the caller waits (reports only answer its own requests), so a
    // read that is still waiting times out at once.
    hid::WaitResult wait();
    void cancel();

  private:
    enum class Read { Idle, Pending, Done };
    void fill(const Report& report);

    std::mutex mutex_;
    std::deque<Report> queue_;
    Read read_ = Read::Idle;
    std::span<uint8_t> buffer_;
};

}  // namespace receiver

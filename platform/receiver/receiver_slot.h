#pragma once

#include <memory>
#include <mutex>

#include "hid/transport_factory.h"
#include "receiver/board_transport.h"

namespace receiver {

// The one receiver of a kind that a process runs, its board reachable as a HID transport under
// the kind's name for as long as it runs. Safe to use from several threads.
template <class Receiver>
class ReceiverSlot {
  public:
    explicit ReceiverSlot(const char* transportName) : transportName_(transportName) {}

    // Runs `receiver` in place of the one running before.
    void start(std::shared_ptr<Receiver> receiver) {
        std::lock_guard lock(mutex_);
        receiver_ = receiver;
        hid::registerTransport(transportName_,
                               [receiver] { return std::make_unique<BoardTransport>(receiver); });
    }
    void stop() {
        std::lock_guard lock(mutex_);
        if (!receiver_)
            return;
        hid::registerTransport(transportName_, nullptr);
        receiver_.reset();
    }
    std::shared_ptr<Receiver> running() {
        std::lock_guard lock(mutex_);
        return receiver_;
    }

  private:
    const char* transportName_;
    std::mutex mutex_;
    std::shared_ptr<Receiver> receiver_;
};

}  // namespace receiver

#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "remote/rig_control.h"

namespace velmora::remote {

// The limits every connection is held to.
inline constexpr size_t kMaxLineLength = 1024;  // bytes before the line's end
inline constexpr int kMaxClients = 8;
inline constexpr std::chrono::seconds kIdleTimeout{60};
// A request line is sent at once by every client: one that has not ended this long after its
// first byte is not coming (a client trickling bytes to hold its place).
inline constexpr std::chrono::seconds kLineTimeout{5};
// The requests of one client answered in one turn of the window's events; the rest wait for
// the next turn, so that a client sending many cannot hold the others' answers.
inline constexpr size_t kRequestsPerTurn = 8;
inline constexpr unsigned short kDefaultPort = 4532;  // the port rigctld listens on

// One client's connection: cuts what arrives into request lines and answers each. A line
// longer than kMaxLineLength or a byte that no request text holds (a control character other
// than tab, CR and LF, or a byte above 0x7E) ends the connection: the client is told "RPRT -8"
// (protocol error) and nothing after that is read.
class RemoteSession {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RemoteSession(RigControl& rig) : rig_(rig) {}

    struct Output {
        std::string reply;    // to send, in order
        size_t answered = 0;  // requests answered
        bool close = false;   // close the connection once the reply is out
    };

    // Keeps what arrived, to be answered by answer().
    void take(std::string_view bytes) { waiting_.append(bytes); }
    // Answers at most `maxRequests` of the whole lines taken; the rest wait for the next call,
    // and a partial line for its end. `now` is when the bytes are looked at: a line's clock
    // starts at its first byte.
    Output answer(size_t maxRequests, Clock::time_point now);
    // Bytes taken and not yet looked at (requests held back by answer's limit).
    size_t waiting() const { return closed_ ? 0 : waiting_.size(); }
    // Whether the line begun has been on its way longer than `limit`.
    bool lineOverdue(Clock::time_point now, Clock::duration limit) const;
    // Ends the connection for a line that took too long: the answer that says so.
    Output refuseSlowLine();

  private:
    void refuse(Output& out, RigError error);

    RigControl& rig_;
    std::string waiting_;
    std::string line_;
    Clock::time_point lineStarted_;
    bool closed_ = false;
};

}  // namespace velmora::remote

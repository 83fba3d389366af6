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
inline constexpr unsigned short kDefaultPort = 4532;  // the port rigctld listens on

// One client's connection: cuts what arrives into request lines and answers each. A line
// longer than kMaxLineLength or a byte that no request text holds (a control character other
// than tab, CR and LF, or a byte above 0x7E) ends the connection: the client is told "RPRT -8"
// (protocol error) and nothing after that is read.
class RemoteSession {
  public:
    explicit RemoteSession(RigControl& rig) : rig_(rig) {}

    struct Output {
        std::string reply;   // to send, in order
        bool close = false;  // close the connection once the reply is out
    };

    // Answers every whole line in `bytes`; a partial line waits for the rest.
    Output receive(std::string_view bytes);

  private:
    RigControl& rig_;
    std::string line_;
    bool closed_ = false;
};

}  // namespace velmora::remote

#include "remote/remote_session.h"

namespace velmora::remote {

namespace {

bool isRequestByte(unsigned char c) {
    return (c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\r';
}

}  // namespace

RemoteSession::Output RemoteSession::receive(std::string_view bytes) {
    Output out;
    auto refuse = [&] {
        out.reply += "RPRT " + std::to_string(static_cast<int>(RigError::Protocol)) + "\n";
        out.close = true;
        closed_ = true;
    };
    for (const char c : bytes) {
        if (closed_)
            break;
        if (c == '\n') {
            std::string line;
            line.swap(line_);
            // Blank lines (a terminal's Enter, CR-LF pairs) are no request.
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            RigReply reply = rig_.execute(line);
            out.reply += reply.text;
            if (reply.endSession) {
                out.close = true;
                closed_ = true;
            }
        } else if (!isRequestByte(static_cast<unsigned char>(c))) {
            refuse();
        } else if (line_.size() == kMaxLineLength) {
            refuse();
        } else {
            line_ += c;
        }
    }
    return out;
}

}  // namespace velmora::remote

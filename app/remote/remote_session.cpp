/*
 * Collects a client's bytes, cuts them into lines and has the rig answer each one. Bytes queue in
 * waiting_ until answer moves them into line_, which keeps an unfinished line between calls. Once
 * closed_ is set, answer discards whatever is queued.
 */
#include "remote/remote_session.h"

namespace velmora::remote {

namespace {

bool isRequestByte(unsigned char c) {
    return (c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\r';
}

}  // namespace

void RemoteSession::refuse(Output& out, RigError error) {
    out.reply += "RPRT " + std::to_string(static_cast<int>(error)) + "\n";
    out.close = true;
    closed_ = true;
    waiting_.clear();
}

RemoteSession::Output RemoteSession::answer(size_t maxRequests, Clock::time_point now) {
    Output out;
    size_t used = 0;
    while (used < waiting_.size() && !closed_ && out.answered < maxRequests) {
        const char c = waiting_[used++];
        if (c == '\n') {
            std::string line;
            line.swap(line_);
            // Blank lines (a terminal's Enter, CR-LF pairs) are no request.
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            RigReply reply = rig_.execute(line);
            out.reply += reply.text;
            ++out.answered;
            if (reply.endSession) {
                out.close = true;
                closed_ = true;
            }
        } else if (!isRequestByte(static_cast<unsigned char>(c)) ||
                   line_.size() == kMaxLineLength) {
            // A line of 1024 bytes followed by LF still passes; a 1025th byte before the LF ends
            // the session.
            refuse(out, RigError::Protocol);
        } else {
            // Only the first byte sets the clock, so bytes trickling in later do not extend the
            // limit.
            if (line_.empty())
                lineStarted_ = now;
            line_ += c;
        }
    }
    // Bytes past the request limit stay queued: with a limit of 1, two whole lines leave the
    // second for the next call.
    if (closed_)
        waiting_.clear();
    else
        waiting_.erase(0, used);
    return out;
}

bool RemoteSession::lineOverdue(Clock::time_point now, Clock::duration limit) const {
    return !closed_ && !line_.empty() && now - lineStarted_ > limit;
}

RemoteSession::Output RemoteSession::refuseSlowLine() {
    Output out;
    refuse(out, RigError::TimedOut);
    return out;
}

}  // namespace velmora::remote

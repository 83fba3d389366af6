/*
 * Passes written characters on to a file buffer that the first write opens. This class sets up no
 * put area of its own, so whatever still waits to be flushed is held by file_.
 */
#include "logging/log_file.h"

namespace velmora::logging {

bool LogFile::opened() {
    // Set before the attempt, so a failed open is not tried again by the next write.
    if (!tried_) {
        tried_ = true;
        file_.open(path_, std::ios::out | std::ios::binary | std::ios::trunc);
    }
    return file_.is_open();
}

LogFile::int_type LogFile::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (!opened())
        return traits_type::eof();
    return file_.sputc(traits_type::to_char_type(c));
}

std::streamsize LogFile::xsputn(const char* text, std::streamsize count) {
    return opened() ? file_.sputn(text, count) : 0;
}

int LogFile::sync() {
    return !tried_ ? 0 : file_.pubsync();
}

bool LogFile::close() {
    if (!tried_)
        return true;
    return file_.is_open() && file_.close() != nullptr;
}

}  // namespace velmora::logging

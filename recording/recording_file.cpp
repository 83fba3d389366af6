/*
 * Reads the files of a recording: readMetadata() loads and parses the description, and
 * decodeSample() turns raw bytes into complex floats. Files are opened through openRegularFile(),
 * which returns a descriptor the caller must close. Failures to open, read or parse come out as
 * RecordingError with the path in front.
 */
#include "recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

namespace recording {

namespace {

float littleEndianFloat(const unsigned char* p) {
    // The top byte is widened before its shift: from 128 up it would not fit a signed int shifted
    // by 24.
    return std::bit_cast<float>(static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

std::string readWhole(const std::string& path) {
    const int fd = openRegularFile(path);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            throw RecordingError(path + ": it cannot be read");
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return text;
}

}  // namespace

int openRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw RecordingError(path + ": " + std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // close() may change errno, so the cause is kept first.
        const int error = errno;
        ::close(fd);
        throw RecordingError(path + ": " + std::strerror(error));
    }
    // Checked on the descriptor and not the path, so the answer holds for the file that is read.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw RecordingError(path + ": it is not a file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

Metadata readMetadata(const RecordingPaths& paths) {
    try {
        return parseMetadata(readWhole(paths.meta));
    } catch (const MetadataError& e) {
        throw RecordingError(paths.meta + ": " + e.what());
    }
}

uint16_t littleEndian16(const unsigned char* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::complex<float> decodeSample(SampleFormat format, const unsigned char* p) {
    switch (format) {
        case SampleFormat::Cf32:
            return {littleEndianFloat(p), littleEndianFloat(p + 4)};
        case SampleFormat::Ci16:
            // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
            return {static_cast<int16_t>(littleEndian16(p)) / 32768.0f,
                    static_cast<int16_t>(littleEndian16(p + 2)) / 32768.0f};
        case SampleFormat::Ci8:
            return {static_cast<int8_t>(p[0]) / 128.0f, static_cast<int8_t>(p[1]) / 128.0f};
        // Handled after the switch, so that every path returns a value; there 255 gives 127.5 /
        // 128, about 0.996.
        case SampleFormat::Cu8:
            break;
    }
    // rtl_sdr's bytes: 127.5 is zero.
    return {(p[0] - 127.5f) / 128.0f, (p[1] - 127.5f) / 128.0f};
}

}  // namespace recording

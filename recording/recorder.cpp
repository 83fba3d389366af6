/*
 * Writes I/Q samples to a SigMF pair, a data file and the metadata that describes it. Both
 * constructors end in create(), which opens the data and writes metadata without segments; both
 * append() overloads then turn samples into little-endian bytes for appendBytes(). That writes
 * them straight through while the metadata on disk names every segment, and otherwise holds them
 * in waiting_ until flush() writes metadata first and data second. A failed write ends in fail(),
 * which trims the pair to what is consistent and closes the descriptor; from then on fd_ is
 * negative and further appends return false.
 */
#include "recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "replay.h"

namespace recording {

namespace {

constexpr std::string_view kMetaSuffix = ".sigmf-meta";
constexpr std::string_view kDataSuffix = ".sigmf-data";
// Writes all of `bytes`; the count written before a failure is left in `written`.
bool writeAll(int fd, const char* bytes, size_t size, size_t& written) {
    written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write() that takes nothing sets no errno, so one is supplied here for the callers,
        // which build their message from it.
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

RecordingPaths recordingPaths(const std::string& path) {
    std::string base = path;
    for (const std::string_view suffix : {kMetaSuffix, kDataSuffix}) {
        // The size test is strict, so a name that is nothing but a suffix is kept as a base.
        // "a.sigmf-data" becomes "a", which gives "a.sigmf-meta" and "a.sigmf-data".
        if (base.size() > suffix.size() && base.ends_with(suffix))
            base.resize(base.size() - suffix.size());
    }
    return {base + std::string(kMetaSuffix), base + std::string(kDataSuffix)};
}

Recorder::Recorder(const std::string& path, Description description,
                   std::chrono::milliseconds metadataInterval)
    : paths_(recordingPaths(path)), interval_(metadataInterval) {
    Metadata metadata;
    metadata.datatype = "ci16_le";
    metadata.sampleRate = kSampleRate;
    metadata.recorder = std::move(description.recorder);
    metadata.hw = std::move(description.hw);
    create(metadata);
}

Recorder::Recorder(const std::string& path, Metadata global,
                   std::chrono::milliseconds metadataInterval)
    : paths_(recordingPaths(path)), interval_(metadataInterval) {
    create(global);
}

void Recorder::create(const Metadata& global) {
    const Datatype* type = findDatatype(global.datatype);
    if (type == nullptr ||
        (type->format != SampleFormat::Ci16 && type->format != SampleFormat::Cf32))
        throw RecordingError(paths_.meta + ": " + global.datatype + " is not recorded");
    bytesPerSample_ = type->bytesPerSample;
    sampleRate_ = global.sampleRate;
    // A file size limit (ulimit -f) then fails a write with EFBIG, as a full disk fails it
    // with ENOSPC, rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Recording over the recording being replayed would empty it while it plays.
    if (const std::shared_ptr<ReplayReceiver> replay = runningReplay();
        replay && replay->reads(paths_.data))
        throw RecordingError(paths_.data + ": it is the recording being replayed");
    fd_ = ::open(paths_.data.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw RecordingError(paths_.data + ": " + std::strerror(errno));
    Metadata metadata = global;
    metadata.version = kSigmfVersion;
    // The recording's own segments come from startCapture(). The global part is turned into text
    // once here, and writeMetadata() joins it with the segments' texts each time.
    metadata.captures.clear();
    global_ = globalText(metadata);
    if (!writeMetadata(0)) {
        // Kept before the clean-up, since close() and unlink() may change errno.
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        ::unlink(paths_.data.c_str());
        throw RecordingError(paths_.meta + ": " + std::strerror(error));
    }
}

// The result of finish() is lost here; a caller that needs it calls finish() first, and this call
// then does nothing.
Recorder::~Recorder() {
    finish();
}

bool Recorder::append(std::span<const int16_t> interleaved, double loHz) {
    if (stopped())
        return false;
    const uint64_t frames = interleaved.size() / 2;
    // A segment starts with the first buffer and whenever the LO differs from the last one. It
    // must start before appendBytes() moves samples_ on, so that it begins at this buffer's first
    // sample. 1024 frames at 48000 Hz put its time 21333 microseconds back.
    if (captures_.empty() || captures_.back().frequencyHz != loHz) {
        // The buffer has just ended: its first sample was taken its length ago.
        const auto length =
            std::chrono::microseconds(static_cast<int64_t>(frames * 1e6 / sampleRate_));
        startCapture(loHz, std::chrono::system_clock::now() - length);
    }
    // The samples go out little-endian, as ci16_le says, whatever the machine's order.
    if constexpr (std::endian::native == std::endian::little)
        return appendBytes(std::as_bytes(interleaved));
    encoded_.resize(interleaved.size_bytes());
    for (size_t i = 0; i < interleaved.size(); ++i) {
        // Taken as unsigned, so that the shift brings in no sign bits: -2 is 0xFFFE and goes out
        // as FE FF.
        const auto value = static_cast<uint16_t>(interleaved[i]);
        encoded_[2 * i] = static_cast<char>(value & 0xFF);
        encoded_[2 * i + 1] = static_cast<char>(value >> 8);
    }
    return appendBytes(std::as_bytes(std::span(encoded_)));
}

// Writes nothing itself: captures_ growing past capturesOnDisk_ is what makes the next
// appendBytes() hold or flush. The start is samples_, which counts waiting samples too. The
// separator goes before each text but the first, so the text cut at any entry of captureEnds_ is a
// complete list without a trailing comma.
void Recorder::startCapture(double hz, std::chrono::system_clock::time_point when) {
    const Capture capture{samples_, hz, datetimeText(when)};
    captureTexts_ += (captureTexts_.empty() ? "    " : ",\n    ") + captureText(capture);
    captures_.push_back(capture);
    captureEnds_.push_back(captureTexts_.size());
}

bool Recorder::append(std::span<const std::complex<float>> samples) {
    if (stopped())
        return false;
    // cf32_le: I and Q as little-endian IEEE floats.
    if constexpr (std::endian::native == std::endian::little)
        return appendBytes(std::as_bytes(samples));
    encoded_.resize(samples.size_bytes());
    char* out = encoded_.data();
    for (const std::complex<float>& sample : samples) {
        for (const float part : {sample.real(), sample.imag()}) {
            const auto bits = std::bit_cast<uint32_t>(part);
            for (int byte = 0; byte < 4; ++byte)
                *out++ = static_cast<char>((bits >> (8 * byte)) & 0xFF);
        }
    }
    return appendBytes(std::as_bytes(std::span(encoded_)));
}

bool Recorder::appendBytes(std::span<const std::byte> bytes) {
    samples_ += bytes.size() / static_cast<size_t>(bytesPerSample_);
    // Writing directly is right only when nothing waits, or these bytes would overtake earlier
    // ones, and only when the metadata already names the segment they belong to.
    if (capturesOnDisk_ == captures_.size() && waiting_.empty())
        return writeData({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    const auto* first = reinterpret_cast<const char*>(bytes.data());
    waiting_.insert(waiting_.end(), first, first + bytes.size());
    // The pause is zero until metadata with a segment has been written, so the first buffer is
    // flushed at once.
    if (std::chrono::steady_clock::now() - lastMetadata_ < metadataPause_)
        return true;
    return flush();
}

bool Recorder::dropCapture() {
    if (stopped())
        return error_.empty();
    if (captures_.empty())
        return true;
    const uint64_t start = captures_.back().sampleStart;
    const auto bytes = static_cast<size_t>(bytesPerSample_);
    // The data is cut back first: until the metadata follows, it names an empty segment, which
    // a replay passes over.
    if (samplesOnDisk_ > start) {
        // waiting_ begins at sample samplesOnDisk_, which lies past the start of this capture, so
        // all that waits belongs to it.
        waiting_.clear();
        // ftruncate() leaves the file position where it was; without the seek the next write would
        // leave a gap of zeros.
        if (::ftruncate(fd_, static_cast<off_t>(start * bytes)) != 0 ||
            ::lseek(fd_, 0, SEEK_END) < 0)
            return fail(paths_.data, errno);
        samplesOnDisk_ = start;
    } else {
        // Samples of earlier captures may wait too and stay. With 1000 on disk and a start at
        // 1500, the first 500 waiting samples are kept.
        waiting_.resize(static_cast<size_t>(start - samplesOnDisk_) * bytes);
    }
    samples_ = start;
    captures_.pop_back();
    captureEnds_.pop_back();
    captureTexts_.resize(captureEnds_.empty() ? 0 : captureEnds_.back());
    // Metadata that does not name the dropped capture yet needs no rewriting.
    if (capturesOnDisk_ > captures_.size() && !writeMetadata(captures_.size()))
        return fail(paths_.meta, errno);
    return true;
}

bool Recorder::finish() {
    // A repeated call reports how the recording ended: true after a good finish, false after a
    // failure.
    if (stopped())
        return error_.empty();
    const bool written = flush();
    // A failure in flush() has already closed the descriptor through fail().
    if (!stopped()) {
        ::close(fd_);
        fd_ = -1;
    }
    return written;
}

bool Recorder::flush() {
    // The metadata goes first, so that no samples reach the data file before the segment they
    // belong to is named.
    if (capturesOnDisk_ < captures_.size() && !writeMetadata(captures_.size()))
        return fail(paths_.meta, errno);
    const bool written = writeData(waiting_);
    waiting_.clear();
    return written;
}

// Writes metadata naming the first `captures` segments. On failure it returns false with errno set
// and leaves the previous metadata in place, since the rename comes last.
bool Recorder::writeMetadata(size_t captures) {
    const auto begin = std::chrono::steady_clock::now();
    const std::string text =
        metadataText(global_, captureTexts_.substr(0, captures ? captureEnds_[captures - 1] : 0));
    // A name of its own beside the metadata, made afresh (O_EXCL), so that nothing placed
    // there beforehand is written through.
    std::string temporary = paths_.meta + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t written = 0;
    // mkostemp() creates the file for its owner alone; this gives it the mode the data file is
    // created with.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, text.data(), text.size(), written);
    int error = errno;
    // An error from close() counts only if nothing failed before it, so the first cause is the one
    // reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), paths_.meta.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    capturesOnDisk_ = captures;
    if (captures > 0) {
        lastMetadata_ = std::chrono::steady_clock::now();
        // Metadata that took 8 ms to write sets a pause of 800 ms; at 2 ms the default interval of
        // 500 ms is the longer.
        metadataPause_ =
            std::max<std::chrono::steady_clock::duration>(interval_, 100 * (lastMetadata_ - begin));
    }
    return true;
}

bool Recorder::writeData(std::span<const char> bytes) {
    size_t written = 0;
    const bool ok = writeAll(fd_, bytes.data(), bytes.size(), written);
    // The division drops a sample written in part: 4098 bytes of 4-byte samples count as 1024.
    samplesOnDisk_ += written / static_cast<size_t>(bytesPerSample_);
    if (!ok)
        return fail(paths_.data, errno);
    return true;
}

bool Recorder::fail(const std::string& what, int error) {
    error_ = what + ": " + std::strerror(error);
    waiting_.clear();
    // What the data holds ends with a whole sample, and the metadata names no segment that
    // starts where the data has nothing.
    [[maybe_unused]] const int cut = ::ftruncate(
        fd_, static_cast<off_t>(samplesOnDisk_ * static_cast<uint64_t>(bytesPerSample_)));
    size_t covered = 0;
    // With 5000 samples on disk and segments at 0, 4000 and 5000, two are covered; the third would
    // start at the very end.
    while (covered < captures_.size() && captures_[covered].sampleStart < samplesOnDisk_)
        ++covered;
    if (capturesOnDisk_ > covered)
        writeMetadata(covered);
    ::close(fd_);
    fd_ = -1;
    // What waited is gone, so samples() now gives only what the file holds.
    samples_ = samplesOnDisk_;
    return false;
}

}  // namespace recording

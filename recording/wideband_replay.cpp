/*
 * Plays a recording back through the calls of a wideband receiver. The constructor reads the
 * metadata, opens the data file and works out how many whole samples it holds. From then on
 * capture_ and offset_ are the playing position: tune() moves it forward to a later capture, and
 * read() advances it through the samples, so a tune must come before the first read. Capture
 * lengths are worked out from the segment starts and the real file size, which is how a recording
 * cut short is noticed. The position never moves back.
 */
#include "wideband_replay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "numtext/numtext.h"
#include "recording_file.h"
#include "replay_receiver.h"

namespace recording {

namespace {

std::string hertzText(double hz) {
    return numtext::grouped(std::round(hz)) + " Hz";
}

}  // namespace

WidebandReplay::WidebandReplay(const std::string& path)
    : path_(path), paths_(recordingPaths(path)), metadata_(readMetadata(paths_)) {
    // Tested before the data file is opened, so that a refusal leaves no descriptor to close.
    if (metadata_.sampleRate == Recorder::kSampleRate)
        throw RecordingError(paths_.meta +
                             ": its captures are the sound card's, at 48,000 Hz: --rbw replays "
                             "recordings at a device's own rate; replay it without --rbw");
    type_ = findDatatype(metadata_.datatype);
    fd_ = openRegularFile(paths_.data);
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        // Saved first because close() may change errno. The close is needed here: the destructor
        // does not run for an object whose constructor throws.
        const int error = errno;
        ::close(fd_);
        throw RecordingError(paths_.data + ": " + std::strerror(error));
    }
    dataDevice_ = status.st_dev;
    dataInode_ = status.st_ino;
    // The division drops an incomplete sample at the end: 4003 bytes of ci16_le count as 1000
    // samples.
    samples_ = static_cast<uint64_t>(status.st_size) / static_cast<uint64_t>(type_->bytesPerSample);
}

WidebandReplay::~WidebandReplay() {
    ::close(fd_);
}

std::string WidebandReplay::description() const {
    return "replay of " + path_;
}

double WidebandReplay::usableFraction() const {
    return metadata_.device ? metadata_.device->usableFraction : 1;
}

bool WidebandReplay::hasDcSpike() const {
    return metadata_.device ? metadata_.device->dcSpike : true;
}

std::vector<receiver::FrequencyRange> WidebandReplay::frequencyRanges() const {
    return {{0, std::numeric_limits<double>::max()}};
}

// A capture ends where the next one starts, the last at the end of the data, and none beyond the
// data. With 1000 samples and starts 0, 600 and 1200, the ends are 600, 1000 and 1000.
uint64_t WidebandReplay::captureEnd(size_t index) const {
    const uint64_t end = index + 1 < metadata_.captures.size()
                             ? metadata_.captures[index + 1].sampleStart
                             : samples_;
    return std::min(end, samples_);
}

uint64_t WidebandReplay::captureSamples(size_t index) const {
    const uint64_t start = metadata_.captures[index].sampleStart;
    const uint64_t end = captureEnd(index);
    // A capture starting past the data has its end before its start; subtracting these unsigned
    // values would wrap to a huge length.
    return end > start ? end - start : 0;
}

bool WidebandReplay::sameFrequency(size_t capture, double hz) const {
    return std::abs(metadata_.captures[capture].frequencyHz - hz) <=
           ReplayReceiver::kSameFrequencyHz;
}

void WidebandReplay::tune(double hz) {
    const size_t count = metadata_.captures.size();
    // The search begins after the current capture, so tuning to the same frequency again moves to
    // its next pass. Captures without samples are passed over, which read() relies on to make
    // progress. If nothing is found, the position stays as it was.
    for (size_t i = capture_ == kNone ? 0 : capture_ + 1; i < count; ++i) {
        if (sameFrequency(i, hz) && captureSamples(i) > 0) {
            capture_ = i;
            offset_ = 0;
            return;
        }
    }
    // Played through, at this frequency or at all: the end. Never recorded: a fault.
    bool played = true;
    // Stays true when nothing with samples is left after the current capture, whatever frequency
    // was asked for. The second loop adds the case where hz appears anywhere in the metadata, even
    // in a capture without samples.
    for (size_t i = capture_ == kNone ? 0 : capture_ + 1; i < count; ++i)
        played = played && captureSamples(i) == 0;
    for (size_t i = 0; i < count; ++i)
        played = played || sameFrequency(i, hz);
    if (played)
        throw RecordingEnded(paths_.data + ": the recording ends: it has no more captures at " +
                             hertzText(hz));
    throw receiver::WidebandError(paths_.data + ": the recording has nothing at " + hertzText(hz));
}

void WidebandReplay::read(std::span<std::complex<float>> samples) {
    if (capture_ == kNone)
        throw receiver::WidebandError(paths_.data + ": read before a tune");
    const auto size = static_cast<size_t>(type_->bytesPerSample);
    const double hz = metadata_.captures[capture_].frequencyHz;
    size_t done = 0;
    while (done < samples.size()) {
        // Checked at the start of a round, so a read that ends exactly with its capture succeeds,
        // and only the next read has to find a follower or throw.
        if (offset_ == captureSamples(capture_)) {
            // Only the capture that follows at the same frequency goes on where this one ends.
            const size_t next = capture_ + 1;
            const bool goesOn = next < metadata_.captures.size() && sameFrequency(next, hz) &&
                                captureSamples(next) > 0;
            if (!goesOn && done == 0)
                throw RecordingEnded(paths_.data + ": the recording ends after its capture at " +
                                     hertzText(hz));
            if (!goesOn)
                throw receiver::WidebandError(paths_.data + ": the capture at " + hertzText(hz) +
                                              " ends inside a read: the recording is cut short");
            capture_ = next;
            offset_ = 0;
        }
        // Set after any move to the next capture, so that a read starting on a boundary reports
        // the capture its first sample comes from.
        if (done == 0)
            readDatetime_ = metadata_.captures[capture_].datetime;
        const uint64_t at = metadata_.captures[capture_].sampleStart + offset_;
        // A read may span captures: with 100 samples wanted and 40 left, this round takes 40 and
        // the next takes up to 60 from the follower. It is at least 1, as the current capture has
        // samples left here.
        const size_t n = static_cast<size_t>(
            std::min<uint64_t>(samples.size() - done, captureSamples(capture_) - offset_));
        bytes_.resize(n * size);
        size_t got = 0;
        // pread may deliver less than asked, so it is repeated from where it stopped. Returning 0
        // means the file is now shorter than when it was opened.
        while (got < bytes_.size()) {
            const ssize_t r = ::pread(fd_, bytes_.data() + got, bytes_.size() - got,
                                      static_cast<off_t>(at * size + got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                throw receiver::WidebandError(paths_.data + ": it cannot be read: " +
                                              (r < 0 ? std::strerror(errno) : "it was cut short"));
            got += static_cast<size_t>(r);
        }
        for (size_t i = 0; i < n; ++i)
            samples[done + i] = decodeSample(type_->format, &bytes_[i * size]);
        done += n;
        offset_ += n;
    }
}

// Compares device and inode, so links to the data file match as well. The open descriptor keeps
// the inode from being reused while this object lives. A path that cannot be examined gives false.
bool WidebandReplay::reads(const std::string& path) const {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && status.st_dev == dataDevice_ &&
           status.st_ino == dataInode_;
}

}  // namespace recording

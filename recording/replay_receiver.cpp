/*
 * Plays a recording as though a receiver were delivering it. The constructor reads the metadata,
 * gets a rate change when the recording is not at 48000 Hz, and has openStreams() sort the capture
 * segments into one Stream per frequency. After that capture() works out the tuning from the board
 * in ports_, to which request() passes its codes, and lets the stream at that frequency fill the
 * buffer, or fills it with zeros. mutex_ covers the ports, the callbacks and the streams'
 * positions, while messages are delivered after it is released.
 */
#include "replay_receiver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <complex>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <utility>

#include "numtext/numtext.h"
#include "receiver/iq_pcm.h"
#include "receiver/rate_changer.h"
#include "recording_file.h"

namespace recording {

namespace {

constexpr double kOwnRate = 48000;
// Samples read from the file at a time for the rate change.
constexpr size_t kChunk = 4096;

bool isNumber(std::complex<float> sample) {
    return std::isfinite(sample.real()) && std::isfinite(sample.imag());
}

// The rate change for `rate`. A design takes up to seconds, and recordings are opened again
// and again at a few rates (Replay in the window, a sweep over what was looked at): the last
// few are kept, the one used last first.
std::shared_ptr<const receiver::RateChanger> rateChangerFor(double rate) {
    constexpr size_t kKept = 8;
    static std::mutex mutex;
    static std::vector<std::shared_ptr<const receiver::RateChanger>> kept;
    // Held while a design is made as well, so that a second caller wanting the same rate waits and
    // then finds it.
    std::lock_guard lock(mutex);
    auto found = std::find_if(kept.begin(), kept.end(),
                              [rate](const auto& design) { return design->inputRate() == rate; });
    if (found == kept.end()) {
        // The last entry is the one unused for longest; dropping it before the insertion keeps the
        // list at eight.
        if (kept.size() == kKept)
            kept.pop_back();
        kept.insert(kept.begin(), std::make_shared<const receiver::RateChanger>(rate));
    } else {
        // Moves the found design to the front and the ones before it back by one: A B C with C
        // found becomes C A B.
        std::rotate(kept.begin(), found, found + 1);
    }
    return kept.front();
}

// A rate as written in messages: "250,000 Hz"; one that is not a whole number of hertz in
// full ("48000.5 Hz", "4.94065645841247E-324 Hz"), so that no rate reads as another or as none.
std::string rateText(double rate) {
    if (rate >= 1 && rate == std::round(rate))
        return numtext::grouped(rate) + " Hz";
    return numtext::plainDouble(rate) + " Hz";
}

}  // namespace

// The samples of one frequency: its segments one after the other, from the start again after
// the last, at 48000 Hz.
class ReplayReceiver::Stream {
  public:
    // `design`: the recording's rate change, copied; nullptr at the analyzer's rate.
    Stream(double hz, const Datatype& type, const receiver::RateChanger* design, int fd)
        : hz_(hz),
          type_(type),
          fd_(fd),
          raw_(type.format == SampleFormat::Ci16 && design == nullptr) {
        // The design is shared and const, while process() works on the stream's own changer, so
        // playing one frequency does not disturb the filters of another.
        if (design != nullptr)
            changer_ = std::make_unique<receiver::RateChanger>(*design);
    }

    double hz() const { return hz_; }
    // `end` is one past the last sample. The segment must not be empty: take() expects to get at
    // least one sample from each.
    void add(uint64_t first, uint64_t end) { segments_.push_back({first, end}); }

    void play(std::span<int16_t> interleaved) {
        const size_t frames = interleaved.size() / 2;
        // 16-bit samples at the analyzer's own rate go out bit for bit, without a trip through
        // float.
        if (raw_) {
            take(frames);
            for (size_t i = 0; i < interleaved.size(); ++i)
                interleaved[i] = static_cast<int16_t>(littleEndian16(&bytes_[2 * i]));
            return;
        }
        if (changer_ && !warm_) {
            // The filters fill before anything plays, so that no buffer starts from silence.
            feed(changer_->warmUpInput());
            // What comes out while the filters fill is thrown away, so playing starts a little way
            // into the first segment. This happens once per stream, not on each return to its
            // frequency.
            output_.clear();
            warm_ = true;
        }
        // One chunk may give less than a buffer: at 250000 Hz, 4096 samples become about 786, so
        // the first 1024 frames need two. What is left over stays in output_ for the next call.
        while (output_.size() < frames)
            feed(kChunk);
        receiver::toPcm(std::span(output_.data(), frames), 1.0f, false, interleaved);
        output_.erase(output_.begin(), output_.begin() + static_cast<ptrdiff_t>(frames));
    }

    // Samples that were not numbers, played as 0, since the last call.
    uint64_t takeNotNumbers() { return std::exchange(notNumbers_, 0); }

  private:
    struct Segment {
        uint64_t first;
        uint64_t end;
    };

    void feed(size_t count) {
        take(count);
        input_.resize(count);
        for (size_t i = 0; i < count; ++i)
            input_[i] = decodeSample(type_.format, &bytes_[i * type_.bytesPerSample]);
        // A NaN or an infinity would spread through the filters over every sample near it.
        if (type_.format == SampleFormat::Cf32) {
            for (std::complex<float>& sample : input_) {
                if (!std::isfinite(sample.real()) || !std::isfinite(sample.imag())) {
                    sample = 0;
                    ++notNumbers_;
                }
            }
        }
        if (changer_)
            changer_->process(input_, output_);
        else
            output_.insert(output_.end(), input_.begin(), input_.end());
    }

    // The next `count` samples' bytes into bytes_; what cannot be read is silence.
    void take(size_t count) {
        const size_t size = static_cast<size_t>(type_.bytesPerSample);
        // Filled with silence beforehand, because the result of pread() is not looked at: bytes it
        // does not deliver keep this value. For unsigned bytes 0 would be nearly full negative
        // scale, and 128 is next to the middle at 127.5.
        bytes_.assign(count * size, 0);
        if (type_.format == SampleFormat::Cu8)
            std::fill(bytes_.begin(), bytes_.end(), 128);
        size_t done = 0;
        // One pass for each piece of a segment. With segments 0 to 3000 and 10000 to 12000, a
        // first request for 4096 samples takes 3000 from the first and 1096 from the second, and
        // the next request goes on at 11096.
        while (done < count) {
            const Segment& segment = segments_[segment_];
            const uint64_t at = segment.first + offset_;
            const size_t n =
                static_cast<size_t>(std::min<uint64_t>(count - done, segment.end - at));
            // pread() takes its own position, so the streams can share one descriptor without
            // moving each other's place.
            [[maybe_unused]] const ssize_t got =
                ::pread(fd_, &bytes_[done * size], n * size, static_cast<off_t>(at * size));
            done += n;
            offset_ += n;
            if (segment.first + offset_ == segment.end) {
                // After the last segment comes the first again; a single segment repeats by
                // itself.
                segment_ = (segment_ + 1) % segments_.size();
                offset_ = 0;
            }
        }
    }

    double hz_;
    // Held by reference, so the entry that findDatatype() gives must outlive the stream.
    const Datatype& type_;
    int fd_;
    bool raw_;
    std::unique_ptr<receiver::RateChanger> changer_;
    bool warm_ = false;
    std::vector<Segment> segments_;
    // The place in the recording is kept between calls and moves only while this stream plays, so
    // tuning away and back goes on from where it stopped.
    size_t segment_ = 0;
    uint64_t offset_ = 0;
    std::vector<unsigned char> bytes_;
    std::vector<std::complex<float>> input_;
    std::vector<std::complex<float>> output_;
    uint64_t notNumbers_ = 0;
};

ReplayReceiver::ReplayReceiver(const std::string& path)
    : paths_(recordingPaths(path)), ports_(receiver::Reference{}.crystalHz) {
    metadata_ = readMetadata(paths_);
    if (metadata_.device)
        throw RecordingError(paths_.meta + ": it holds the hops of a sweep at a device's rate of " +
                             rateText(metadata_.sampleRate) +
                             ", which velmora sweep --rbw replays");
    if (metadata_.sampleRate != kOwnRate) {
        // The rate is only ever brought down to the analyzer's, so a slower recording is refused.
        if (metadata_.sampleRate < kOwnRate)
            throw RecordingError(paths_.meta + ": its sample rate of " +
                                 rateText(metadata_.sampleRate) + " is below the " +
                                 rateText(kOwnRate) + " of the analyzer");
        try {
            // Each frequency's stream works with a copy.
            design_ = rateChangerFor(metadata_.sampleRate);
        } catch (const receiver::RateError&) {
            throw RecordingError(paths_.meta + ": its sample rate of " +
                                 rateText(metadata_.sampleRate) + " is too high to play");
        }
    }

    fd_ = openRegularFile(paths_.data);
    // The destructor does not run when a constructor throws, so the descriptor has to be closed
    // here.
    try {
        openStreams();
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

void ReplayReceiver::openStreams() {
    const Datatype& type = *findDatatype(metadata_.datatype);
    struct stat status {};
    if (::fstat(fd_, &status) != 0)
        throw RecordingError(paths_.data + ": " + std::strerror(errno));
    // The file's identity, kept for reads(), which has to recognise it under other paths too.
    dataDevice_ = status.st_dev;
    dataInode_ = status.st_ino;
    const auto size = static_cast<uint64_t>(status.st_size);
    if (size % static_cast<uint64_t>(type.bytesPerSample) != 0)
        throw RecordingError(paths_.data + ": it ends inside a sample: it is cut short");
    const uint64_t samples = size / static_cast<uint64_t>(type.bytesPerSample);
    samples_ = samples;
    // Only the last start is compared with the size, which relies on the segments being in
    // ascending order.
    const Capture& last = metadata_.captures.back();
    if (last.sampleStart > samples)
        throw RecordingError(paths_.data + ": it holds " + std::to_string(samples) +
                             " samples, fewer than the metadata says (a capture segment starts "
                             "at sample " +
                             std::to_string(last.sampleStart) + ")");

    for (size_t i = 0; i < metadata_.captures.size(); ++i) {
        const Capture& capture = metadata_.captures[i];
        // A segment runs to the start of the next, and the last one to the end of the data. Starts
        // of 0, 5000 and 5000 in 9000 samples give 0 to 5000, an empty one that is skipped, and
        // 5000 to 9000.
        const uint64_t end =
            i + 1 < metadata_.captures.size() ? metadata_.captures[i + 1].sampleStart : samples;
        // A segment without samples (one started as the recording ended) plays nothing.
        if (end == capture.sampleStart)
            continue;
        // Segments within kSameFrequencyHz of an existing stream join it, and the stream keeps the
        // frequency of its first segment.
        Stream* stream = streamAt(capture.frequencyHz);
        if (stream == nullptr) {
            streams_.push_back(
                std::make_unique<Stream>(capture.frequencyHz, type, design_.get(), fd_));
            stream = streams_.back().get();
        }
        stream->add(capture.sampleStart, end);
    }
    if (streams_.empty())
        throw RecordingError(paths_.data + ": it holds no samples");
}

// Goes through the whole data file, not just the segments played so far, 65536 samples at a time.
// It takes samples of 8 bytes, which holds because capture() calls it only after a stream has met
// a value that only cf32 can contain.
uint64_t ReplayReceiver::countNotNumbers() const {
    constexpr size_t kBytes = 8;
    std::vector<unsigned char> bytes(kChunk * 16 * kBytes);
    uint64_t count = 0;
    for (uint64_t at = 0; at < samples_;) {
        const size_t n =
            static_cast<size_t>(std::min<uint64_t>(samples_ - at, bytes.size() / kBytes));
        const ssize_t got = ::pread(fd_, bytes.data(), n * kBytes, static_cast<off_t>(at * kBytes));
        // A failed read ends the count with what was found up to there.
        if (got <= 0)
            break;
        // A short read may end inside a sample; only whole ones are counted, and the next read
        // starts again at the broken one.
        const size_t whole = static_cast<size_t>(got) / kBytes;
        for (size_t i = 0; i < whole; ++i)
            count += isNumber(decodeSample(SampleFormat::Cf32, &bytes[i * kBytes])) ? 0 : 1;
        at += whole;
        // Fewer than 8 bytes would leave `at` where it is and the loop would not end.
        if (whole == 0)
            break;
    }
    return count;
}

ReplayReceiver::~ReplayReceiver() {
    // Streams read through the descriptor until they go.
    streams_.clear();
    if (fd_ >= 0)
        ::close(fd_);
}

// Compares device and inode instead of names, so a link to the data file or another spelling of
// its path is recognised. A path that does not exist gives false. The recorder asks this before it
// truncates its data file.
bool ReplayReceiver::reads(const std::string& path) const {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && status.st_dev == dataDevice_ &&
           status.st_ino == dataInode_;
}

ReplayReceiver::Stream* ReplayReceiver::streamAt(double hz) {
    Stream* nearest = nullptr;
    for (const std::unique_ptr<Stream>& stream : streams_) {
        const double distance = std::abs(stream->hz() - hz);
        // The comparison is strict, so of two streams equally far away the one made first is
        // taken; nullptr means that none is near enough.
        if (distance <= kSameFrequencyHz &&
            (nearest == nullptr || distance < std::abs(nearest->hz() - hz)))
            nearest = stream.get();
    }
    return nearest;
}

void ReplayReceiver::setReference(ReferenceSource source) {
    std::lock_guard lock(mutex_);
    // capture() calls the source with mutex_ held, so the source should not call back into this
    // object.
    reference_ = std::move(source);
}

void ReplayReceiver::setMessageSink(MessageSink sink) {
    std::lock_guard lock(mutex_);
    messages_ = std::move(sink);
}

void ReplayReceiver::request(uint8_t code, uint8_t value) {
    std::lock_guard lock(mutex_);
    ports_.request(code, value);
}

void ReplayReceiver::attach(const std::shared_ptr<receiver::InputPipe>& pipe) {
    std::lock_guard lock(mutex_);
    ports_.attach(pipe);
}

void ReplayReceiver::capture(std::span<int16_t> interleaved) {
    std::string message;
    MessageSink sink;
    {
        std::lock_guard lock(mutex_);
        const std::optional<receiver::Tuning> tuning =
            receiver::tuningOf(ports_.board(), reference_ ? reference_() : receiver::Reference{});
        Stream* stream = tuning ? streamAt(tuning->hz) : nullptr;
        if (stream != nullptr) {
            // Forgets the silent frequency last reported, so that coming back to it after playing
            // something is reported again.
            told_.reset();
            stream->play(interleaved);
            // The count is taken and reset for each buffer, but the message and the pass over the
            // whole file behind it come once per replay.
            if (stream->takeNotNumbers() == 0 || toldNotNumbers_)
                return;
            toldNotNumbers_ = true;
            message = paths_.data + ": not a number (NaN or infinity) in " +
                      numtext::grouped(static_cast<double>(countNotNumbers())) + " of its " +
                      numtext::grouped(static_cast<double>(samples_)) +
                      " samples: those play as 0.";
            // Copied under the lock and called after it is released, so that a sink may call back
            // into this object without a deadlock.
            sink = messages_;
        } else {
            std::fill(interleaved.begin(), interleaved.end(), int16_t{0});
            // Without a tuning there is no frequency to name, and a frequency already reported is
            // not reported with every further buffer.
            if (!tuning || told_ == tuning->hz)
                return;
            told_ = tuning->hz;
            message = "The recording has nothing at " + numtext::grouped(std::round(tuning->hz)) +
                      " Hz: the replay is silent there.";
            sink = messages_;
        }
    }
    if (sink)
        sink(message);
    else
        std::cerr << "velmora: " << message << '\n';
}

}  // namespace recording

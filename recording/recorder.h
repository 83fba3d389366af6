#pragma once

#include <chrono>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "sigmf.h"

namespace recording {

// A recording that cannot be made or read; what() names the file and says what is wrong.
class RecordingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The two files of a recording named by any of FILE, FILE.sigmf-meta or FILE.sigmf-data.
struct RecordingPaths {
    std::string meta;
    std::string data;
};
RecordingPaths recordingPaths(const std::string& path);

// Writes the sound input's buffers as a SigMF recording: ci16_le I/Q at 48000 Hz in
// FILE.sigmf-data, described by FILE.sigmf-meta with one capture segment per change of LO.
// Made with a device's metadata, it writes the samples of a receiver at its own rate instead:
// cf32_le at the device's rate, one capture segment a hop as the caller starts them.
//
// The metadata is written to a file beside it and renamed into place, so that the pair on
// disk is valid at every moment and holds every buffer written. It is written at the start and
// when a segment is added; where segments come faster than `metadataInterval` (a sweep adds one
// a buffer), the buffers of the new ones wait in memory for the next metadata, so that a long
// sweep does not rewrite its growing metadata forty-seven times a second. Nor does it wait less
// than a hundred times as long as the last metadata took to write, so that writing it never
// takes more than a hundredth of the time however long the recording grows.
class Recorder {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr std::chrono::milliseconds kMetadataInterval{500};

    struct Description {
        std::string recorder;  // core:recorder, the program
        std::string hw;        // core:hw, the receiver
    };

    // Creates both files, replacing a recording there; RecordingError when they cannot be.
    Recorder(const std::string& path, Description description,
             std::chrono::milliseconds metadataInterval = kMetadataInterval);
    // A recording at a device's rate: `global` gives its datatype (cf32_le), rate, recorder,
    // hw, description and device traits; its captures are ignored.
    Recorder(const std::string& path, Metadata global,
             std::chrono::milliseconds metadataInterval = kMetadataInterval);
    // Writes what waits and closes the files.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // One buffer of interleaved I/Q captured with the LO at `loHz`. false when it could not be
    // written: the recording has stopped and error() says why; the pair on disk then holds the
    // buffers written before. Once stopped, nothing more is written.
    bool append(std::span<const int16_t> interleaved, double loHz);
    // For a recording at a device's rate: a new capture segment from the next sample on, tuned
    // to `hz` from `when` (its core:datetime), even at the frequency of the one before.
    void startCapture(double hz, std::chrono::system_clock::time_point when);
    // Samples of the capture under way, 1.0 full scale; false as append above.
    bool append(std::span<const std::complex<float>> samples);
    // Takes back the capture under way and its samples (a hop that did not finish), so that
    // the recording holds whole hops only; false (error() says why) when that fails.
    bool dropCapture();
    // Writes what waits and stops; false (error() says why) when that fails.
    bool finish();

    bool stopped() const { return fd_ < 0; }
    const std::string& error() const { return error_; }
    const RecordingPaths& paths() const { return paths_; }
    // Samples on disk and waiting.
    uint64_t samples() const { return samples_; }

  private:
    bool flush();
    // Opens the data file and writes the first metadata; RecordingError when that fails.
    void create(const Metadata& global);
    bool writeMetadata(size_t captures);
    // Samples' bytes, little-endian as the datatype says, to the file or the waiting ones.
    bool appendBytes(std::span<const std::byte> bytes);
    bool writeData(std::span<const char> bytes);
    // Stops after a failure: the data cut back to whole samples the metadata covers.
    bool fail(const std::string& what, int error);

    RecordingPaths paths_;
    std::chrono::milliseconds interval_;
    std::string global_;
    std::vector<Capture> captures_;
    // The captures' texts, joined; and where each capture's text ends in it.
    std::string captureTexts_;
    std::vector<size_t> captureEnds_;
    size_t capturesOnDisk_ = 0;
    std::chrono::steady_clock::time_point lastMetadata_{};
    std::chrono::steady_clock::duration metadataPause_{};
    std::vector<char> waiting_;
    int bytesPerSample_ = 0;     // of one complex sample
    double sampleRate_ = 0;      // Hz
    std::vector<char> encoded_;  // samples made little-endian
    int fd_ = -1;
    uint64_t samples_ = 0;
    uint64_t samplesOnDisk_ = 0;
    std::string error_;
};

}  // namespace recording

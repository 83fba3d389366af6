#pragma once

#include <sys/types.h>

#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "receiver/wideband_receiver.h"
#include "recorder.h"
#include "sigmf.h"

namespace recording {

// The replay has played every capture there is for the sweep: the end of the recording, not
// a fault. what() says so, naming the file.
class RecordingEnded : public receiver::WidebandError {
  public:
    using receiver::WidebandError::WidebandError;
};

// A recording made at a device's own rate (velmora sweep --rbw --record: one capture segment
// a hop) standing in for that device. tune(hz) moves to the next capture recorded at hz after
// the one played last; read() returns its samples in order and goes on into the captures that
// follow it at the same frequency (the passes of a live view, which never retunes). So a sweep
// planned as the recorded one was reads the same samples in the same order.
//
// The plan comes out the same because the replay is the device as the recording describes it:
// its rate, and the flat fraction and DC spike of its velmora extension (a recording of
// another program's, without them: all of the band flat, a DC spike). Reads return at once;
// nothing settles.
//
// Any readable datatype plays, 1.0 being full scale; a recording at the sound card's 48000 Hz
// is refused: its captures are the LO steps of the window's sweeps, which the narrow replay
// plays.
class WidebandReplay : public receiver::WidebandReceiver {
  public:
    // Opens the recording named by FILE, FILE.sigmf-meta or FILE.sigmf-data; RecordingError
    // naming the file and what is wrong with it.
    explicit WidebandReplay(const std::string& path);
    ~WidebandReplay() override;
    WidebandReplay(const WidebandReplay&) = delete;
    WidebandReplay& operator=(const WidebandReplay&) = delete;

    std::string description() const override;
    double sampleRateHz() const override { return metadata_.sampleRate; }
    double usableFraction() const override;
    // Every frequency from 0 Hz up: a tune to one the recording has nothing at is refused when
    // it comes, and whether a plan's hops are what was recorded is its caller's to check.
    std::vector<receiver::FrequencyRange> frequencyRanges() const override;
    bool hasDcSpike() const override;
    double settleSeconds() const override { return 0; }

    // RecordingEnded when there is no capture at `hz` after the one played last, but there was
    // one before it or there are none after it (the recording of a sweep that was stopped);
    // WidebandError when the recording has nothing at `hz`.
    void tune(double hz) override;
    // WidebandError before a tune and when the data ends inside a capture (a recording cut
    // short); RecordingEnded when a read that begins at the end of a capture finds no capture
    // at its frequency to go on with.
    void read(std::span<std::complex<float>> samples) override;
    void pause() override {}

    const Metadata& metadata() const { return metadata_; }
    // The samples of capture `index`, 0 for one the data does not reach.
    uint64_t captureSamples(size_t index) const;
    // The core:datetime of the capture the last read began in; empty before a read, or when
    // the capture has none.
    const std::string& readDatetime() const { return readDatetime_; }
    // Whether `path` is the data file this replay reads (under whatever name).
    bool reads(const std::string& path) const;

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    bool sameFrequency(size_t capture, double hz) const;
    uint64_t captureEnd(size_t index) const;

    std::string path_;  // as the user named it
    RecordingPaths paths_;
    Metadata metadata_;
    const Datatype* type_ = nullptr;
    int fd_ = -1;
    uint64_t samples_ = 0;  // in the data file
    dev_t dataDevice_ = 0;
    ino_t dataInode_ = 0;
    size_t capture_ = kNone;  // the capture being played
    uint64_t offset_ = 0;     // samples of it played
    std::string readDatetime_;
    std::vector<unsigned char> bytes_;
};

}  // namespace recording

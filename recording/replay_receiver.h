#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "receiver/board_ports.h"
#include "receiver/rate_changer.h"
#include "receiver/tuning.h"
#include "recorder.h"
#include "sigmf.h"

namespace recording {

// A SigMF recording standing in for the board and the sound card. The board's port writes are
// decoded as the board does; a capture delivers the next buffer of the samples recorded at the
// frequency the board is tuned to, so that the program tuning as it did while recording sees
// the same buffers in the same order. The segments of one frequency play one after the other
// and start over at their end. A frequency the recording has nothing at plays silence, and the
// message sink is told once.
//
// A recording of this program's (ci16_le at 48000 Hz) plays its samples as they are; any other
// (cf32_le, ci16_le, ci8 or cu8 at any rate from 48000 Hz) is changed to 48000 Hz first, 1.0
// being full scale. A cf32_le sample that is not a number (NaN or infinity) plays as 0, and
// the message sink is told once how many the recording holds.
class ReplayReceiver : public receiver::BoardHost {
  public:
    using ReferenceSource = std::function<receiver::Reference()>;
    using MessageSink = std::function<void(const std::string&)>;

    // Two frequencies this close are one: the DDS word cannot meet the LO more exactly.
    static constexpr double kSameFrequencyHz = 1;

    // Opens the recording named by FILE, FILE.sigmf-meta or FILE.sigmf-data; RecordingError
    // naming the file and what is wrong with it.
    explicit ReplayReceiver(const std::string& path);
    ~ReplayReceiver() override;
    ReplayReceiver(const ReplayReceiver&) = delete;
    ReplayReceiver& operator=(const ReplayReceiver&) = delete;

    // What only the window knows of the DDS; without it, the start-up clock and no folding.
    void setReference(ReferenceSource source);
    // Where "nothing recorded here" goes; the error stream without it.
    void setMessageSink(MessageSink sink);

    // The board's side.
    void request(uint8_t code, uint8_t value) override;
    void attach(const std::shared_ptr<receiver::InputPipe>& pipe) override;
    bool plugged() const override { return true; }
    uint64_t connection() const override { return 0; }

    // The sound card's side: one buffer of interleaved 16-bit I/Q at 48000 Hz.
    void capture(std::span<int16_t> interleaved);

    const Metadata& metadata() const { return metadata_; }
    const RecordingPaths& paths() const { return paths_; }
    // Whether `path` is the data file this replay reads (under whatever name).
    bool reads(const std::string& path) const;

  private:
    class Stream;

    // The data checked against the metadata, and the streams of its frequencies.
    void openStreams();
    Stream* streamAt(double hz);
    // Samples of a cf32_le recording with a NaN or an infinity, over the whole file.
    uint64_t countNotNumbers() const;

    RecordingPaths paths_;
    Metadata metadata_;
    std::shared_ptr<const receiver::RateChanger> design_;  // copied, not run; none at 48000 Hz
    int fd_ = -1;
    uint64_t samples_ = 0;  // in the data file
    dev_t dataDevice_ = 0;
    ino_t dataInode_ = 0;
    std::mutex mutex_;
    receiver::BoardPorts ports_;
    ReferenceSource reference_;
    MessageSink messages_;
    std::vector<std::unique_ptr<Stream>> streams_;
    std::optional<double> told_;  // the silent frequency last told of
    bool toldNotNumbers_ = false;
};

}  // namespace recording

#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "baseband.h"
#include "receiver/board_ports.h"
#include "simulation.h"

namespace sim {

// The one simulated receiver of a process: the board, which the HID transport drives, and the
// RF world behind its mixer, which the sound card records. Safe to use from several threads.
class Receiver : public receiver::BoardHost {
  public:
    Receiver(const Scene& scene, bool paced);

    // A new scene and pacing on a board just powered up. Open handles stay open.
    void reset(const Scene& scene, bool paced);
    bool paced() const;

    // One output report's request. A port read is answered with an input report that reaches
    // every open handle; an unknown code is ignored.
    void request(uint8_t code, uint8_t value) override;
    // Lets a handle receive the board's input reports for as long as it holds the pipe.
    void attach(const std::shared_ptr<receiver::InputPipe>& pipe) override;

    // What the mixer hears of the board now.
    LoSetting loSetting() const;
    // One buffer of the world as heard through `lo`.
    void record(const LoSetting& lo, std::span<int16_t> interleaved);

    BoardState boardState() const;

    // The board's USB cable, for tests of a board that disappears. Unplugged, it is not listed
    // and its handles fail; plugged back in, it powers up afresh and only handles opened since
    // reach it. Each plugging in counts one connection.
    void setPlugged(bool plugged);
    bool plugged() const override;
    uint64_t connection() const override;
    // The sound card's input, for tests of a sound input that stops delivering.
    void setDelivering(bool delivering);
    bool delivering() const;

  private:
    mutable std::mutex mutex_;
    bool paced_;
    double crystalHz_;
    bool plugged_ = true;
    uint64_t connection_ = 0;
    bool delivering_ = true;
    receiver::BoardPorts ports_;
    Baseband baseband_;
};

}  // namespace sim

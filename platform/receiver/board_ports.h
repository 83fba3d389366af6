#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "receiver/board.h"
#include "receiver/input_pipe.h"

namespace receiver {

// The board as the USB control's requests reach it: port writes go to the board, a port read
// is answered with an input report that reaches every open handle. Not locked: its owner keeps
// it behind its own lock.
class BoardPorts {
  public:
    // The board's request codes, as the USB control sends them.
    enum Request : uint8_t { kWritePort0 = 1, kWritePort1 = 2, kReadPort0 = 3, kReadPort1 = 4 };

    explicit BoardPorts(double crystalHz) : board_(crystalHz) {}

    // One output report's request; an unknown code is ignored.
    void request(uint8_t code, uint8_t value);
    // Lets a handle receive the board's input reports for as long as it holds the pipe.
    void attach(const std::shared_ptr<InputPipe>& pipe);

    const Board& board() const { return board_; }
    // The board powered up afresh; the handles stay attached.
    void powerUp(double crystalHz) { board_ = Board(crystalHz); }

  private:
    Board board_;
    std::vector<std::weak_ptr<InputPipe>> pipes_;
};

// What the HID face of a receiver reaches: the requests, and whether the board is there.
class BoardHost {
  public:
    virtual ~BoardHost() = default;

    virtual void request(uint8_t code, uint8_t value) = 0;
    virtual void attach(const std::shared_ptr<InputPipe>& pipe) = 0;
    // Unplugged, the board is not listed and its handles fail.
    virtual bool plugged() const = 0;
    // Counts the pluggings-in: a handle opened before the last one no longer reaches the board.
    virtual uint64_t connection() const = 0;
};

}  // namespace receiver

#pragma once

#include <optional>

#include "receiver/board.h"

namespace receiver {

// What only the window knows of the board's DDS: the crystal typed into the DDS clock dialog
// (the board decodes the clock multiplier itself), and whether the LO asked for lies above half
// the clock, so that the DDS runs at clock - LO and the mixer is meant to hear its image.
struct Reference {
    double crystalHz = 125000000;
    bool folded = false;
};

// The frequency a receiver's mixer is tuned to, and whether the spectrum arrives mirrored, as it
// does from the DDS's image or from a word that wrapped below 0 Hz.
struct Tuning {
    double hz = 0;
    bool inverted = false;

    bool operator==(const Tuning&) const = default;
};

// The LO the board's word stands for: W x clock / 2^32, read as a signed word (a negative
// frequency wraps to the top of the word), then the image clock - f where the LO is folded, so
// that word 0 folded is an LO of the clock itself (the window's LO at the clock folds to 0 Hz).
// nullopt while the DDS is stopped (word 0, not folded) or powered down.
std::optional<Tuning> tuningOf(const Board& board, const Reference& reference);

}  // namespace receiver

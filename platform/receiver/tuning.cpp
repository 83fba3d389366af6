/*
 * Turns the board's tuning word and clock into the mixer's frequency and spectrum sense.
 */
#include "receiver/tuning.h"

#include <cmath>
#include <cstdint>

namespace receiver {

std::optional<Tuning> tuningOf(const Board& board, const Reference& reference) {
    const uint32_t word = board.tuningWord();
    if (board.poweredDown() || (word == 0 && !reference.folded))
        return std::nullopt;
    const double clock =
        (board.controlByte() & 0x01) ? reference.crystalHz * 6 : reference.crystalHz;
    // The cast makes words from 0x80000000 up negative: unfolded, 0xC0000000 gives -clock / 4,
    // returned as clock / 4 inverted.
    const double output = static_cast<int32_t>(word) * clock / 4294967296.0;
    if (reference.folded)
        return Tuning{clock - output, true};
    if (output < 0)
        return Tuning{-output, true};
    return Tuning{output, false};
}

}  // namespace receiver

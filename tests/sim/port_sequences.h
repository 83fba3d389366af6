#pragma once

#include <cstdint>
#include <functional>

namespace simtest {

// Writes one value to port 0 or 1 of the board.
using PortWrite = std::function<void(int port, uint8_t value)>;

// The program's DDS load: control byte, then the word from its top byte, each latched by a
// rising word clock; the frequency update rises last, with the word clock still high.
inline void loadDds(const PortWrite& write, uint8_t control, uint32_t word) {
    const uint8_t bytes[5] = {control, static_cast<uint8_t>(word >> 24),
                              static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8),
                              static_cast<uint8_t>(word)};
    for (uint8_t byte : bytes) {
        write(1, 0);
        write(0, byte);
        write(1, 1);
    }
    write(1, 3);
}

// Seven attenuator bits, most significant first, each set up while the clock is low and
// shifted by its rising edge, then the latch enable; the word clock stays high throughout.
inline void setAttenuator(const PortWrite& write, int setting) {
    for (int slot = 6; slot >= 0; --slot) {
        const uint8_t data = static_cast<uint8_t>(((setting >> slot) & 1) * 4);
        write(1, data | 1);
        write(1, data | 3);
    }
    write(1, 1);
    write(1, 9);
}

}  // namespace simtest

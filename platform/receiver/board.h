#pragma once

#include <array>
#include <cstdint>

namespace receiver {

// The receiver board's two output ports and what hangs on them: the DDS (data bus on port 0,
// word clock on port 1 bit 0, frequency update on bit 1) and the step attenuator (clock on
// port 1 bit 1, data on bit 2, latch enable on bit 3). Everything acts on rising edges.
class Board {
  public:
    explicit Board(double crystalHz) : crystalHz_(crystalHz) {}

    void writePort(int port, uint8_t value);
    // A port reads back what was last written to it.
    uint8_t readPort(int port) const { return port == 0 ? port0_ : port1_; }

    // The word in effect since the last frequency update: control byte and tuning word.
    uint8_t controlByte() const { return control_; }
    uint32_t tuningWord() const { return word_; }
    // The DDS clock: the crystal, or six times it when control bit 0 is set.
    double clockHz() const;
    // W x clock / 2^32.
    double outputHz() const;
    // Control bit 2 stops the output.
    bool poweredDown() const { return (control_ & 0x04) != 0; }
    // Control bits 7..3, in steps of 1/32 of a cycle.
    double phaseCycles() const { return (control_ >> 3) / 32.0; }

    // The seven latched attenuator bits, 0..127, in dB.
    int attenuationDb() const { return attenuation_; }

  private:
    void wordClock();
    void frequencyUpdate();
    void attenuatorClock(bool data);

    double crystalHz_;
    uint8_t port0_ = 0;
    uint8_t port1_ = 0;
    // The DDS input register: control byte, then the tuning word from its top byte.
    std::array<uint8_t, 5> input_{};
    int loaded_ = 0;  // bytes latched since the last frequency update
    uint8_t control_ = 0;
    uint32_t word_ = 0;
    uint8_t shift_ = 0;  // the attenuator's shift register
    int attenuation_ = 0;
};

}  // namespace receiver

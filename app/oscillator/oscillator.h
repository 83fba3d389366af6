#pragma once

#include <cstdint>
#include <string>

#include "core/window_context.h"

namespace velmora {

// The oscillator and instrument controls of the main window: loading the DDS and setting the
// attenuator.
class Oscillator {
  public:
    explicit Oscillator(WindowContext& context);

    void bind(Bindings& bindings);

    // Set Freq, ClrFreq and Set Attn.
    void Command20_Click();
    void Command21_Click();
    void Command22_Click();

    // The DDS clock R the tuning arithmetic uses: the crystal, or six times it with the
    // multiplier on.
    double ddsReference() const;

  private:
    void LoadDdsWord(uint32_t W, int C);
    void WR_P0(int value);
    void WR_P1(int value);

    WindowContext& ctx_;
    StateRecord& st;
    PanelModel& panel_;
    // The last LO text that was refused, so that a Run loop tells the user once.
    std::string badLoText_;
};

}  // namespace velmora

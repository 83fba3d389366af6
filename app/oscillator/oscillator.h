#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/window_context.h"
#include "oscillator/dds_clock_dialog.h"

namespace velmora {

// The oscillator and instrument controls of the main window: loading the DDS, its clock dialog,
// the LO memories, steps and harmonics, the attenuator and the scan for peak.
class Oscillator {
  public:
    explicit Oscillator(WindowContext& context);

    void bind(Bindings& bindings);

    // Set Freq, ClrFreq and Set Attn.
    void Command20_Click();
    void Command21_Click();
    void Command22_Click();

    // The DDS clock dialog (menuDDS).
    void menuDDS_Click();
    DdsClockDialog& ddsClock() { return ddsClock_; }

    // LO memories, steps and harmonics.
    void storeMemory(const char* box);
    void loadMemory(const char* box);
    void stepLo(int hertz);
    // X2 / X3: multiplies the LO, or undoes it by dividing the LO as it is now.
    void harmonic(const char* button);

    // Scan for peak (Scan / Next).
    void Command29_Click();

    // The DDS clock R the tuning arithmetic uses: the crystal, or six times it with the
    // multiplier on.
    double ddsReference() const;

  private:
    // An LO text as a number: the grouped form writes 0 Hz as an empty text, which reads back
    // as 0; nullopt for a text that is no number.
    static std::optional<double> loValueOf(const std::string& text);
    // The LO text as a number; a text that is no number is refused with a message.
    std::optional<double> loNumber();
    void bindMemoriesAndSteps(Bindings& bindings);
    void scanLoop();

    void LoadDdsWord(uint32_t W, int C);
    void WR_P0(int value);
    void WR_P1(int value);

    WindowContext& ctx_;
    StateRecord& st;
    PanelModel& panel_;
    // The last LO text that was refused, so that a Run loop tells the user once.
    std::string badLoText_;
    DdsClockDialog ddsClock_;
    bool scanning_ = false;
};

}  // namespace velmora

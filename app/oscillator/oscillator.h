#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/window_context.h"
#include "oscillator/dds_clock_dialog.h"

namespace velmora {

// What the oscillator alone keeps: the last tuning and the port words of the board.
struct OscillatorState {
    using Integer = StateRecord::Integer;

    double LoEntry = 0;
    Integer LoInverted = 0;
    double DdsFreq = 0;
    double DdsStep = 0;
    double TuneWord = 0;
    std::string TuneHex;
    std::array<std::string, 4> TuneByte;
    Integer WClk = 0;
    Integer FqUd = 0;
    Integer P1Word = 0;
    Integer P0Word = 0;
    Integer AttnData = 0;
    Integer AttnLe = 0;
    Integer AttnIdx = 0;
    Integer AttnBit = 0;
    float LoCalc = 0;
    std::string LoText;
    // ClrFreq stopped the DDS: its word 0 is no LO, folded or not.
    bool Stopped = false;
};

// The oscillator and instrument controls of the main window: loading the DDS, its clock dialog,
// the LO memories, steps and harmonics, and the attenuator.
class Oscillator {
  public:
    explicit Oscillator(WindowContext& context);

    void bind(Bindings& bindings);

    // Verbs. tune() loads the DDS with the LO box as it stands (a click on Set Freq does
    // exactly this); tuneTo(hz) first writes the box in the grouped form a user reads, tune(text)
    // writes it as given. enterLo writes the box without loading anything, as typing does.
    void tune();
    void tuneTo(double hz);
    void tune(const std::string& text);
    void enterLo(double hz);
    void enterLo(const std::string& text);
    const std::string& loText() const;
    // The LO box's frequency, by the LO box's rule; none when it holds no number.
    std::optional<double> lo() const;

    // Set Freq, ClrFreq and Set Attn.
    void Command20_Click();
    void Command21_Click();
    void Command22_Click();
    // Start-up: every port line low.
    void resetPortWords();

    // The DDS clock dialog (menuDDS).
    void menuDDS_Click();
    DdsClockDialog& ddsClock() { return ddsClock_; }

    // LO memories, steps and harmonics.
    void storeMemory(const char* box);
    void loadMemory(const char* box);
    void stepLo(int hertz);
    // X2 / X3: multiplies the LO, or undoes it by dividing the LO as it is now.
    void harmonic(const char* button);

    // Whether an LO above the DDS clock, which Set Freq clamps to the clock, is explained to the
    // user: on a receiver that tunes wherever the clock lets it (an SDR) the clock is a setting
    // to raise, not a limit of the hardware. The board clamps in silence.
    void setExplainsClamp(bool explains) { explainsClamp_ = explains; }

    // The DDS clock R the tuning arithmetic uses: the crystal, or six times it with the
    // multiplier on.
    double ddsReference() const;
    // The frequency the mixer is tuned to by the word loaded last: the DDS output with the
    // span's LO offset, or its image where the LO is folded.
    double tunedHz() const { return os.LoInverted ? ddsReference() - os.DdsFreq : os.DdsFreq; }

    OscillatorState& state() { return os; }

  private:
    // The LO text as a number; a text that is no number is refused with a message.
    std::optional<double> loNumber();
    void bindMemoriesAndSteps(Bindings& bindings);

    void refuseOnce(const std::string& what, const std::string& why);
    // Apply of the DDS clock dialog: the DDS loaded again on the new clock.
    void ddsClockApplied();
    void LoadDdsWord(uint32_t W, int C);
    void WR_P0(int value);
    void WR_P1(int value);

    WindowContext& ctx_;
    StateRecord& st;
    OscillatorState os;
    PanelModel& panel_;
    // The last LO text (and reference) that was refused, so that a Run loop tells the user once.
    std::string refused_;
    bool explainsClamp_ = false;
    DdsClockDialog ddsClock_;
};

}  // namespace velmora

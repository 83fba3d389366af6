#pragma once

#include "core/pass_runner.h"
#include "core/window_context.h"

namespace velmora {

class Oscillator;

// Scan for peak: steps the LO through a range, one 24 KHz pass at each step, until a level
// above the threshold shows; Next goes on from there.
class Scan {
  public:
    Scan(WindowContext& context, Oscillator& oscillator, PassRunner& passes);

    void bind(Bindings& bindings);

    // Scan / Next.
    void Command29_Click();

    // The steps the last scan made, and where Next goes on from.
    int steps() const { return Cnt; }
    float resumeFrom() const { return ScanResume; }

  private:
    void scanLoop();

    WindowContext& ctx_;
    StateRecord& st;
    PanelModel& panel_;
    Oscillator& oscillator_;
    PassRunner& passes_;
    float ScanFrom = 0;
    float ScanTo = 0;
    float ScanStep = 0;
    float ScanResume = 0;
    int Cnt = 0;
    bool scanning_ = false;
};

}  // namespace velmora

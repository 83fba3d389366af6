#pragma once

#include <cstdint>

namespace velmora {

// One pass of the instrument at a time, for a loop of its own (the scan): acquisition runs it.
class PassRunner {
  public:
    virtual ~PassRunner() = default;
    // One capture and its processing, as Start does; false when the sound input did not open
    // (Start has said so).
    virtual bool runOnePass() = 0;
    // The level of the last narrow pass's peak.
    virtual int16_t lastPeakLevel() const = 0;
    // Ends the run and the scan, as the Stop of the oscillator panel does.
    virtual void stopScan() = 0;
};

}  // namespace velmora

#pragma once

#include <string>

#include "core/panel_model.h"
#include "core/state_record.h"
#include "core/trace.h"

namespace velmora {

// The peak readout's text of the trace shown, which has a peak.
std::string peakReadoutText(const StateRecord& st);

// The peak readout under the chart: the frequency and level of a trace's peak.
class PeakReadout : public TraceSink {
  public:
    PeakReadout(PanelModel& panel, const StateRecord& st) : panel_(panel), st_(st) {}
    void traceMade(const Trace& trace) override;

  private:
    PanelModel& panel_;
    const StateRecord& st_;
};

}  // namespace velmora

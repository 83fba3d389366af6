#pragma once

#include "core/control_handles.h"
#include "core/trace.h"

namespace velmora {

// The waterfall's lines: one for a narrow span's pass, several for a finished sweep.
class WaterfallSink : public TraceSink {
  public:
    explicit WaterfallSink(ControlHandles controls) : controls_(controls) {}
    void traceMade(const Trace& trace) override;

  private:
    ControlHandles controls_;
};

}  // namespace velmora

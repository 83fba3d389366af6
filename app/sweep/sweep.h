#pragma once

#include <chrono>

#include "core/spans.h"
#include "core/window_context.h"

namespace velmora {

class Acquisition;
class Oscillator;

// What the sweep alone keeps.
struct SweepState {
    // The next trace point the sweep fills.
    StateRecord::Integer SweepPt = 0;
};

// Span selection and the stepped-LO sweep of the wide spans.
class Sweep {
  public:
    Sweep(WindowContext& context, Acquisition& acquisition, Oscillator& oscillator);

    void bind(Bindings& bindings);

    // Selects a span as a click on its option button does.
    void selectSpan(const SpanInfo& span);
    // The trace points the sweep under way has reached, and whether its trace is whole.
    int sweepPoint() const { return ss.SweepPt; }
    bool finished() const { return ss.SweepPt >= kTracePoints; }
    SweepState& state() { return ss; }

  private:
    // The option buttons: a narrow span sets its processing states; a wide span loads its
    // start and prepares a sweep.
    void selectNarrowSpan(const SpanInfo& span);
    void selectWideSpan(const SpanInfo& span);

    // The two cycles of a sweep.
    void firstCycle(const SpanInfo& span);
    void stepCycle(const SpanInfo& span);
    void reducePoints(const SpanInfo& span);
    int tracePeak() const;
    void endSweep(const SpanInfo& span);
    // A trace of the sweep as it stands.
    Trace sweepTrace(const SpanInfo& span, TraceKind kind, int filled) const;
    // Steps the LO text by 24 kHz and loads it; false (and the run stopped, with a message)
    // when the LO text is no number.
    bool stepLo();
    double loValue() const;
    void showProgress();

    WindowContext& ctx_;
    StateRecord& st;
    PanelModel& panel_;
    Acquisition& acquisition_;
    Oscillator& oscillator_;
    SweepState ss;
    std::chrono::steady_clock::time_point sweepStart_;
};

}  // namespace velmora

#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/spans.h"
#include "core/window_context.h"

namespace velmora {

class Acquisition;
class Oscillator;

// What the sweep alone keeps.
struct SweepState {
    // The next trace point the sweep fills.
    StateRecord::Integer SweepPt = 0;
    // Quadrature mode: the capture of the span's plan the next cycle processes.
    int QuadCapture = 0;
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
    // The Quadrature box: the selected span starts again in the other mode.
    void quadratureChanged();

    // The two cycles of a sweep.
    void firstCycle(const SpanInfo& span);
    void stepCycle(const SpanInfo& span);
    // The end of a sweep; the End label is computed from the LO (and its text) that the last
    // step of the in-phase sweep leaves in the LO box.
    void endSweep(const SpanInfo& span, double lastLo, const std::string& lastLoText);
    // A cycle in quadrature mode: the capture the plan has next, its slices into the trace, the
    // LO of the capture after it.
    void quadratureCycle(const SpanInfo& span, bool first);
    void publishStep(const SpanInfo& span, int filled);
    // A trace of the sweep as it stands.
    Trace sweepTrace(const SpanInfo& span, TraceKind kind, int filled) const;
    // Steps the LO text by 24 kHz and loads it; false (and the run stopped, with a message)
    // when the LO text is no number.
    bool stepLo();
    // The LO box's frequency; none (and the run stopped, with a message) when it is no number.
    std::optional<double> sweepLo();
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

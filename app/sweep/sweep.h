#pragma once

#include <chrono>

#include "core/window_context.h"
#include "sweep/wide_spans.h"

namespace velmora {

// Span selection, the stepped-LO sweep of the wide spans and the reference trace.
class Sweep {
  public:
    explicit Sweep(WindowContext& context);

    void bind(Bindings& bindings);

    // The narrow spans: 24, 48 and 96 KHz.
    void Option6_Click();
    void Option7_Click();
    void Option8_Click();
    // The wide spans, 192 KHz to 12.2 MHz.
    void Option20_Click();
    void Option19_Click();
    void Option18_Click();
    void Option17_Click();
    void Option16_Click();
    void Option15_Click();
    void Option3_Click();

    // The reference trace: Capture and Display.
    void Command26_Click();
    void Check3_Click();

  private:
    void selectWideSpan(const WideSpan& span);
    // The two cycles of a sweep.
    void firstCycle(const WideSpan& span);
    void stepCycle(const WideSpan& span);
    void reducePoints(const WideSpan& span);
    void tracePeak();
    void endSweep(const WideSpan& span);
    // Steps the LO text by 24 kHz and loads it; false (and the run stopped, with a message)
    // when the LO text is no number.
    bool stepLo();
    double loValue() const;
    void showProgress();

    WindowContext& ctx_;
    StateRecord& st;
    PanelModel& panel_;
    std::chrono::steady_clock::time_point sweepStart_;
};

}  // namespace velmora

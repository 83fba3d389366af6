#include <algorithm>
#include <cstdio>

#include "core/acquisition.h"
#include "numtext/numtext.h"
#include "oscillator/oscillator.h"
#include "sweep/sweep.h"
#include "text/excerpt.h"

namespace velmora {

namespace {

constexpr int kTracePoints = 512;
constexpr double kStepHz = 24000;

// Of the averaging choices only "med" and "high" act on a sweep.
FftAverage sweepAverage(const PanelModel& panel) {
    if (panel.isSelected("Option10"))
        return FftAverage::Med;
    if (panel.isSelected("Option11"))
        return FftAverage::High;
    return FftAverage::None;
}

}  // namespace

double Sweep::loValue() const {
    return numtext::parseNumber(panel_.text("Text2")).value_or(0);
}

bool Sweep::stepLo() {
    const std::optional<double> lo = numtext::parseNumber(panel_.text("Text2"));
    if (!lo) {
        // Stepping from a text that is no frequency would sweep from nowhere: the run stops and
        // everything else stays as it is.
        const std::string text = panel_.text("Text2");
        ctx_.acquisition().btnStop_Click();
        ctx_.host.messageBox(
            "The LO frequency " + text::excerpt(text) + " is not a number. The sweep was stopped.",
            kWindowTitle, MessageIcon::Exclamation);
        return false;
    }
    panel_.setText("Text2", numtext::grouped(*lo + kStepHz));
    ctx_.oscillator().Command20_Click();
    return true;
}

void Sweep::firstCycle(const WideSpan& span) {
    if (!stepLo())
        return;
    ctx_.acquisition().segmentLevels(st.Spec, st.SpecAvg, sweepAverage(panel_));
    st.Disp.fill(0);
    panel_.setCaptionOf("Label15", numtext::grouped(loValue() - kStepHz));
    if (span.repeatsFirstStep)
        panel_.setText("Text2", numtext::plainDouble(loValue() - kStepHz));
    panel_.setCaptionOf("Label7", "- - -");
    panel_.setCaptionOf("Label18", "- - -");
    st.CalState = static_cast<StateRecord::Integer>(span.firstState + 1);
    sweepStart_ = std::chrono::steady_clock::now();
    showProgress();
}

void Sweep::stepCycle(const WideSpan& span) {
    if (st.SweepPt >= kTracePoints) {
        // A cycle after a finished sweep (a single Start) prepares the next sweep from the
        // start frequency rather than writing past the trace.
        panel_.runClick(span.option);
        return;
    }
    if (!stepLo())
        return;
    ctx_.acquisition().segmentLevels(st.SegB, st.SegBavg, sweepAverage(panel_));
    if (panel_.value("Check5") == 1)
        ctx_.acquisition().ImageMerge(st.Spec, st.SegB);
    reducePoints(span);
    std::copy_n(st.SegB.begin(), 512, st.Spec.begin());
    tracePeak();
    st.PeakPos = st.PeakBin;
    ctx_.acquisition().writePeakReadout(st.PeakPos * span.hertzPerPoint, st.Disp[st.PeakBin]);
    ctx_.acquisition().showOnChart();
    if (!span.advancesWhileReducing)
        st.SweepPt = static_cast<StateRecord::Integer>(st.SweepPt + span.pointsPerStep);
    showProgress();
    if (st.SweepPt >= kTracePoints)
        endSweep(span);
}

// Each of the step's points takes the largest level of its group of bins.
void Sweep::reducePoints(const WideSpan& span) {
    const int binsPerPoint = 512 / span.pointsPerStep;
    st.BinPos = 0;
    for (int g = 0; g < span.pointsPerStep; ++g) {
        st.PeakMag = 0;
        const int first = std::max(g * binsPerPoint, span.firstBin);
        for (int i = first; i < (g + 1) * binsPerPoint; ++i) {
            if (static_cast<float>(st.Spec[i]) > st.PeakMag)
                st.PeakMag = st.Spec[i];
        }
        if (span.advancesWhileReducing) {
            st.Disp[st.SweepPt] = numtext::toInteger(st.PeakMag);
            st.SweepPt = static_cast<StateRecord::Integer>(st.SweepPt + 1);
            st.BinPos = static_cast<StateRecord::Integer>(st.BinPos + binsPerPoint);
        } else {
            st.Disp[st.SweepPt + g] = numtext::toInteger(st.PeakMag);
        }
    }
}

// The peak of the points filled so far.
void Sweep::tracePeak() {
    st.PeakMag = 0;
    st.PeakBin = 0;
    for (int i = 0; i < st.SweepPt; ++i) {
        if (st.Disp[i] > st.PeakMag) {
            st.PeakMag = st.Disp[i];
            st.PeakBin = static_cast<StateRecord::Integer>(i);
        }
    }
}

void Sweep::endSweep(const WideSpan& span) {
    panel_.setCaptionOf("Label7", span.endIsLoText
                                      ? panel_.text("Text2")
                                      : numtext::plainDouble(loValue() - span.endOffset));
    panel_.setText("Text2", panel_.captionOf("Label15"));
    for (int line = 0; line < span.waterfallLines; ++line)
        ctx_.acquisition().showOnWaterfall();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sweepStart_).count();
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", seconds);
    panel_.setCaptionOf("SweepProgress", "Sweep: 512 points in " + std::string(time) + " s");
    ctx_.acquisition().btnStop_Click();
}

void Sweep::showProgress() {
    panel_.setCaptionOf("SweepProgress", "Sweep: point " + std::to_string(st.SweepPt) + " of 512");
}

}  // namespace velmora

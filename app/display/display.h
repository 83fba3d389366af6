#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"
#include "core/trace.h"
#include "core/window_context.h"
#include "display/level_units.h"
#include "display/trace_holds.h"
#include "measure/channel_power.h"

namespace velmora {

// The display of the main window: the one writer of the chart's traces (the live trace, the
// reference, the holds, the markers), the cursor readout of the locked chart, the look of the
// waterfall, clipboard copies and PNG pictures of the displays, Help and About.
class Display : public TraceSink {
  public:
    explicit Display(WindowContext& context);

    // A trace for the chart: every pass and sweep step; a trace read from a file becomes the
    // shown trace, drawn by the reference display's handler.
    void traceMade(const Trace& trace) override;

    // The reference trace: Capture and Display.
    void Command26_Click();
    void Check3_Click();

    void bind(Bindings& bindings);

    // The chart's cross-hair, at mouse column `Offset`: frequency and level into `Label18`.
    void Corvane1_CrossHair(int32_t Offset);

    // "3D", "45 Degrees", "TopTo Bottom" and the colour scales "BGR", "BW", "RGB".
    void Check1_Click();
    void Option1_Click();
    void Option4_Click();
    void Option12_Click();
    void Option13_Click();
    void Option14_Click();

    // Start-up: the "3D" box and the direction options as the waterfall's chart type gives them.
    void showChartType(int16_t chartType);

    // The Misc and Help menus.
    void menuClipboardChart_Click();
    void menuClipBoardWaterfall_Click();
    void menuHelp_Click();
    void menuAbout_Click();
    // The text the last Help or About box showed.
    const std::string& messageText() const { return MsgText; }

    // The Files menu's pictures: the window, the chart or the waterfall as a PNG file.
    void menuSaveWindowPng_Click();
    void menuSaveChartPng_Click();
    void menuSaveWaterfallPng_Click();

    // Max and min hold, and the markers A and B with their difference.
    void chkMaxHold_Click();
    void chkMinHold_Click();
    void cmdClearHold_Click();
    void cmdMarkerA_Click();
    void cmdMarkerB_Click();
    void cmdMarkerPeak_Click();
    void cmdMarkerNext_Click();

    const TraceHolds& holds() const { return holds_; }

    // The chart took a new size (client pixels): its grid keeps the divisions it has at the
    // first size, 512 x 261, and the shown trace is drawn again over the new columns.
    void chartResized(int width, int height);
    // The frequencies at the left edge of the shown trace and past its last point; nullopt
    // while no span is selected.
    struct FrequencyRange {
        double startHz;
        double endHz;
    };
    std::optional<FrequencyRange> shownRange() const;
    // The frequency at the left edge of column `x` of a display `width` columns wide that shows
    // the trace; nullopt while no span is selected.
    std::optional<double> frequencyAtColumn(int x, int width) const;
    // Marker A or B on the shown trace's highest point.
    void markerAtPeak(char marker);

    // The markers on the chart: the trace column and the marker's letter; the occupied
    // bandwidth's edges as '[' and ']'.
    struct ChartMark {
        int column;
        char label;
    };
    std::vector<ChartMark> chartMarks() const;

    // The measurements of the Misc menu: the noise marker (the markers read the noise density
    // at their frequency), channel power and occupied bandwidth between A and B, the share of
    // the power the occupied bandwidth holds (asked for), live minus the reference on the
    // chart.
    void menuNoiseMarker_Click();
    void menuChannelPower_Click();
    void menuOccupiedPercent_Click();
    void menuTraceMath_Click();
    // The calibration changed (or the attenuation): the readouts and the scale say it.
    void calibrationChanged();

    const LevelUnits& units() const { return units_; }
    // The markers' frequencies, nullopt where a marker is not placed.
    std::optional<double> markerHz(char marker) const;
    // The occupied bandwidth of `percent` between markers A and B; std::invalid_argument
    // without both markers or when the trace cannot be measured.
    measure::OccupiedBandwidth occupiedBetweenMarkers(double percent) const;
    double occupiedPercent() const { return occupiedPercent_; }
    // Whether the window measures: the receiver is calibrated or a measurement is chosen. Only
    // then do the RBW and the measurements' line show.
    bool measuring() const {
        return units_.calibrated() || noiseMarker_ || channelPower_ || traceMath_;
    }

  private:
    // The shown trace to the chart, with the reference, the holds and the markers as they are
    // switched on.
    void showOnChart();
    // Every trace on its way to the chart: the holds take it in (restarting when the span or
    // the start changed), markers that left the span go, and the marker readout is renewed.
    void traceArrived();
    // Whether a hold is on; the trace then goes to the chart with the holds, by showWithHolds.
    bool holdsShown() const;
    void showWithHolds();
    void restartHolds();
    // Draws the chart again unless a Run will draw it with its next trace.
    void redrawUnlessRunning();
    void writeChart(int16_t channel, std::optional<int32_t> mask, automation::SafeArray data);

    // The span selected, and the span of the trace shown (before the first trace, the one
    // selected). The cursor readout reads the selected span and the Start label; the markers
    // and the holds the trace shown.
    const SpanInfo* selectedSpan() const;
    const SpanInfo* shownSpan() const;
    // The hertz from the trace's first point to column x in `span`.
    std::optional<double> columnOffsetHz(const SpanInfo* span, int32_t x) const;
    // The start frequency of the trace shown (before the first trace, the Start label; for a
    // narrow span the LO text), and the trace column of a frequency, or nullopt.
    double traceStartHz() const;
    std::optional<int> columnOf(double hz) const;
    // The hertz from the shown trace's first point to column x: its own spacing on a wideband
    // trace, its span's otherwise.
    std::optional<double> shownOffsetHz(int32_t x) const;
    // The level a marker reads: the bin under it on a wideband trace, its column otherwise;
    // nullopt when it is off the trace.
    std::optional<double> markerLevelDb(double marker) const;
    std::optional<double> frequencyOfColumn(int column) const;
    void placeMarker(std::optional<double>& marker, std::optional<int> column);
    std::string markerText(const std::optional<double>& marker) const;
    void showMarkers();
    // The cursor readout of trace point x.
    void showCursorAt(int32_t x);
    // The measurements' line and the dB scale's captions, for the trace shown.
    void showMeasurements();
    void showScale();
    // The level of marker `hz` as the readouts show it: its level, or with the noise marker its
    // noise density (nullopt for a trace without a resolution bandwidth); and as its text.
    std::optional<double> markerShownLevel(double hz) const;
    std::string markerLevelText(double hz) const;
    // Live minus the reference while asked for and the reference was taken on the same points.
    std::optional<Trace> differenceShown() const;
    void setWaterfall(automation::DispId id, int16_t value);
    void showMessage();
    void savePicture(WindowPicture picture, std::string_view title);

    WindowContext& ctx_;
    StateRecord& st;
    PanelModel& panel_;

    // The reference trace, channel 1 of the chart.
    std::array<int16_t, Trace::kPoints> reference_{};
    // The text of Help and About.
    std::string MsgText;

    TraceHolds holds_;
    std::string holdKey_;
    bool holdPensSet_ = false;
    // The column the cursor readout read last.
    std::optional<int32_t> cursorColumn_;
    std::optional<double> markerA_;
    std::optional<double> markerB_;

    LevelUnits units_;
    // The reference as a trace, for live minus reference.
    std::optional<Trace> referenceTrace_;
    bool noiseMarker_ = false;
    bool channelPower_ = false;
    bool traceMath_ = false;
    double occupiedPercent_ = measure::kOccupiedPercent;
    // The occupied bandwidth of the trace shown, while channel power is on.
    std::optional<measure::OccupiedBandwidth> occupied_;
    // Whether the scale's captions are not the design's (calibrated, or live minus reference).
    bool scaleChanged_ = false;
};

}  // namespace velmora

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/window_context.h"
#include "receiver/wideband_receiver.h"
#include "wideband/wideband_sweep.h"

namespace velmora {

class Acquisition;

// The window's wideband mode: the receiver at its own rate sweeping a range at a chosen
// resolution bandwidth over and over, or watching a range inside one hop as a live view, its
// traces going to the same sinks as the spans' (chart with holds and markers, waterfall, peak
// readout, remote). The dialog `Wideband` holds its settings and its Run and Stop. A Run of the
// spans and a wideband Run exclude each other: each disables the other's buttons while it runs.
class WidebandMode {
  public:
    // The receiver at its own rate, nullptr when there is none (the board); asked at each Run.
    using ReceiverSource = std::function<receiver::WidebandReceiver*()>;

    WidebandMode(WindowContext& context, Acquisition& acquisition, ReceiverSource receiver);
    ~WidebandMode();
    WidebandMode(const WidebandMode&) = delete;
    WidebandMode& operator=(const WidebandMode&) = delete;

    void bind(Bindings& bindings);

    // The main window's Misc > Wideband...: shows the dialog.
    void menuWideband_Click();
    // The dialog's controls; they live as long as the mode, shown or not.
    PanelModel& form() { return *form_; }

    // The dialog's handlers.
    void cmdRun_Click();
    void cmdStop_Click();
    void cmdClose_Click();

    // Verbs for the remote server and the window.
    bool running() const { return running_; }
    // Whether the window shows the mode's traces: it ran since the spans last made one.
    bool shown() const;
    // Runs later through the handler runner, as a click on Run does.
    void run();
    void stop() { running_ = false; }
    // The range centred on `hz`, its span kept; the running sweep starts again there. An error
    // text when the receiver does not tune there.
    std::optional<std::string> tune(double hz);
    // The centre of the range the dialog holds; nullopt when its boxes hold no range.
    std::optional<double> centreHz() const;

  private:
    struct Range {
        double lowHz;
        double highHz;
    };
    // The range and the RBW as the boxes hold them (writing the other pair of boxes), or the
    // message that says which box holds no frequency.
    std::optional<Range> readRange(std::string& error);
    void showRange(const Range& range);
    wideband::WindowShape windowShape() const;
    void runSweeps(receiver::WidebandReceiver& receiver, const wideband::HopPlan& plan);
    void publish(const wideband::WidebandSweep& sweep, TraceKind kind);
    void setRunning(bool running);

    WindowContext& ctx_;
    Acquisition& acquisition_;
    ReceiverSource receiver_;
    std::unique_ptr<PanelModel> form_;
    bool running_ = false;
    // A retune asked while running: the sweep starts again with the boxes' range.
    bool replan_ = false;
};

}  // namespace velmora

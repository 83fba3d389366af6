/*
 * Runs the wideband panel: reads a range from its boxes, has it planned, drives the sweep and
 * publishes the traces. cmdRun_Click stays on the stack for a whole Run; its loop plans from the
 * form and calls runSweeps, which reads block after block and calls doEvents after each. Other
 * methods reach a Run under way through two flags: clearing running_ ends it, and setting replan_
 * makes it read the form and plan again. The start, stop, centre and span boxes are kept in step
 * by showRange.
 */
#include "widebandmode/wideband_mode.h"

#include <chrono>
#include <cmath>

#include "acquisition/acquisition.h"
#include "core/control_names.h"
#include "core/wideband_panel.h"
#include "numtext/numtext.h"
#include "widebandmode/wideband_trace.h"

namespace velmora {

namespace n = names::wideband;

namespace {

// The buttons of the spans that a wideband Run disables until it ends, and the other way round.
constexpr const char* kSpanButtons[] = {names::btnStart, names::run, names::scan, names::runStop,
                                        names::cmdExit};

// How often a sweep under way shows how far it got: as often as a display wants traces.
constexpr std::chrono::milliseconds kStepInterval{40};

// A hop listens this long; a live view makes a trace this often.
constexpr double kHopSeconds = 0.02;
constexpr double kLiveTraceSeconds = 0.04;

constexpr const char* kNoReceiver =
    "Wideband needs a receiver with a rate of its own: an SDR (velmora --soapy), a recording "
    "made at an SDR's rate, or the simulated receiver (velmora --demo). The board's sound card "
    "has only the spans.";

std::string hertz(double hz) {
    return numtext::grouped(std::round(hz)) + " Hz";
}

std::string planText(const wideband::HopPlan& plan) {
    std::string text = numtext::grouped(plan.outputBins()) + " bins of " + hertz(plan.binHz()) +
                       ", RBW " + hertz(plan.rbwHz()) + "; ";
    if (plan.liveView())
        return text + "a live view, one tuning";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", plan.sweepSeconds());
    return text + numtext::grouped(static_cast<double>(plan.hops().size())) + " hops, " + seconds +
           " s a sweep at the least";
}

}  // namespace

WidebandMode::WidebandMode(WindowContext& context, Acquisition& acquisition,
                           ReceiverSource receiver)
    : ctx_(context),
      acquisition_(acquisition),
      receiver_(std::move(receiver)),
      form_(makeWidebandPanel()) {
    Bindings bindings(*form_, ctx_.handlers, ctx_.states, ctx_.events);
    bindings.click(n::cmdRun, [this] { cmdRun_Click(); });
    bindings.click(n::cmdStop, [this] { cmdStop_Click(); });
    bindings.click(n::cmdClose, [this] { cmdClose_Click(); });
}

WidebandMode::~WidebandMode() {
    // form_ is destroyed right after this body, so the dialog is closed while its form still
    // exists.
    ctx_.host.closeDialog(*form_);
}

void WidebandMode::bind(Bindings& bindings) {
    bindings.click(names::menuWideband, [this] { menuWideband_Click(); });
}

void WidebandMode::menuWideband_Click() {
    // An empty source and one that returns null both count as having no receiver.
    const receiver::WidebandReceiver* receiver = receiver_ ? receiver_() : nullptr;
    form_->setCaptionOf(n::lblReceiver, receiver ? "Receiver: " + receiver->description() + ", " +
                                                       hertz(receiver->sampleRateHz()) + " rate"
                                                 : std::string(kNoReceiver));
    ctx_.host.showDialog(*form_);
}

bool WidebandMode::shown() const {
    return ctx_.st.Shown.bins != nullptr;
}

void WidebandMode::run() {
    ctx_.handlers.run("cmdRun_Click", [this] { cmdRun_Click(); });
}

// Reads the pair of boxes that is selected and rewrites all four, so a centre of 100,000,000 with
// a span of 2,000,000 also shows as 99,000,000 to 101,000,000. The boxes get whole hertz, while
// the returned range is not rounded. On failure error is set and the boxes stay as they were.
std::optional<WidebandMode::Range> WidebandMode::readRange(std::string& error) {
    const bool centreSpan = form_->isSelected(n::optCentreSpan);
    const char* first = centreSpan ? n::txtCentre : n::txtStart;
    const char* second = centreSpan ? n::txtSpan : n::txtStop;
    const std::optional<double> a = numtext::parseNumber(form_->text(first));
    const std::optional<double> b = numtext::parseNumber(form_->text(second));
    if (!a || !b) {
        // If the first box parsed, the second must be the bad one; when both are bad the first is
        // named.
        error = std::string("The ") +
                (centreSpan ? (a ? "span" : "centre") : (a ? "stop" : "start")) +
                " box holds no frequency in Hz.";
        return std::nullopt;
    }
    Range range = centreSpan ? Range{*a - *b / 2, *a + *b / 2} : Range{*a, *b};
    showRange(range);
    return range;
}

void WidebandMode::showRange(const Range& range) {
    form_->setText(n::txtStart, numtext::grouped(std::round(range.lowHz)));
    form_->setText(n::txtStop, numtext::grouped(std::round(range.highHz)));
    form_->setText(n::txtCentre, numtext::grouped(std::round((range.lowHz + range.highHz) / 2)));
    form_->setText(n::txtSpan, numtext::grouped(std::round(range.highHz - range.lowHz)));
}

// Uses the start and stop boxes whichever option is selected, so a newly typed centre or span
// counts only once readRange has carried it over.
std::optional<double> WidebandMode::centreHz() const {
    const std::optional<double> low = numtext::parseNumber(form_->text(n::txtStart));
    const std::optional<double> high = numtext::parseNumber(form_->text(n::txtStop));
    if (!low || !high)
        return std::nullopt;
    return (*low + *high) / 2;
}

// Moves the range to a new centre and keeps its span: 99 to 101 MHz tuned to 105 MHz becomes 104
// to 106 MHz. Returns the reason on refusal and nullopt on success. Only the two ends are checked
// here; the centres of the hops are checked by planSweep when the range is planned.
std::optional<std::string> WidebandMode::tune(double hz) {
    std::string error;
    const std::optional<Range> range = readRange(error);
    if (!range)
        return error;
    receiver::WidebandReceiver* receiver = receiver_ ? receiver_() : nullptr;
    if (receiver == nullptr)
        return std::string(kNoReceiver);
    const double half = (range->highHz - range->lowHz) / 2;
    const Range moved{hz - half, hz + half};
    if (!receiver::tunable(receiver->frequencyRanges(), moved.lowHz) ||
        !receiver::tunable(receiver->frequencyRanges(), moved.highHz))
        return "The receiver does not tune to " + hertz(moved.lowHz) + " to " +
               hertz(moved.highHz) + ".";
    // With this option selected, the next readRange takes the two ends written below.
    form_->select(n::optStartStop);
    showRange(moved);
    // A Run under way picks the new range up after its current block; without one, the range waits
    // in the boxes for the next Run.
    replan_ = running_;
    return std::nullopt;
}

// Blackman-Harris wins if both items are checked, and Hann is the fallback. The shape is read for
// the plan and again for the sweep, so a menu change during a Run takes effect only when it plans
// again.
wideband::WindowShape WidebandMode::windowShape() const {
    if (ctx_.panel.isChecked(names::menuBlackHarris))
        return wideband::WindowShape::BlackmanHarris;
    if (ctx_.panel.isChecked(names::menuBlackman))
        return wideband::WindowShape::Blackman;
    return wideband::WindowShape::Hann;
}

void WidebandMode::cmdRun_Click() {
    // run() or a click handled by doEvents can arrive here while a Run is still on the stack.
    if (running_)
        return;
    // This pointer is used until the Run ends, across every doEvents, so the receiver must live
    // that long.
    receiver::WidebandReceiver* receiver = receiver_ ? receiver_() : nullptr;
    if (receiver == nullptr) {
        ctx_.host.messageBox(kNoReceiver, "Wideband", MessageIcon::Exclamation);
        return;
    }
    // The spans' Run ends and lets the input go, so that the device is the sweep's alone.
    acquisition_.stop();
    setRunning(true);
    // Covers every way out below, exceptions included. The receiver is paused before the buttons
    // of the spans are enabled again.
    struct StopOnExit {
        WidebandMode& mode;
        receiver::WidebandReceiver& receiver;
        ~StopOnExit() {
            receiver.pause();
            mode.setRunning(false);
        }
    } stopOnExit{*this, *receiver};
    do {
        // Must be cleared on each pass: left set, runSweeps would return before reading a block
        // and this loop would turn without end.
        replan_ = false;
        std::string error;
        const std::optional<Range> range = readRange(error);
        const std::optional<double> rbw = numtext::parseNumber(form_->text(n::txtRbw));
        if (!range || !rbw) {
            ctx_.host.messageBox(range ? "The RBW box holds no bandwidth in Hz." : error,
                                 "Wideband", MessageIcon::Exclamation);
            return;
        }
        wideband::SweepRequest request;
        request.lowHz = range->lowHz;
        request.highHz = range->highHz;
        request.rbwHz = *rbw;
        request.window = windowShape();
        request.integration = wideband::Integration::seconds(kHopSeconds);
        request.keepOutDc = form_->isChecked(n::chkKeepOutDc);
        std::optional<wideband::HopPlan> plan;
        try {
            plan.emplace(wideband::planSweep(*receiver, request));
            // Whether one tuning is enough is known only from a finished plan, so a live view is
            // planned a second time, listening 0.04 s instead of 0.02 s.
            if (plan->liveView()) {
                request.integration = wideband::Integration::seconds(kLiveTraceSeconds);
                plan.emplace(wideband::planSweep(*receiver, request));
            }
        } catch (const std::invalid_argument& e) {
            ctx_.host.messageBox(std::string("This range cannot be swept: ") + e.what() + ".",
                                 "Wideband", MessageIcon::Exclamation);
            return;
        }
        form_->setCaptionOf(n::lblPlan, planText(*plan));
        // Returns when stopped, failed or asked to plan again. A Stop beats a pending replan,
        // since the loop needs both flags to go on.
        runSweeps(*receiver, *plan);
    } while (replan_ && running_);
}

void WidebandMode::runSweeps(receiver::WidebandReceiver& receiver, const wideband::HopPlan& plan) {
    // Each plan gets a fresh sweep, so its levels start again at silence.
    wideband::WidebandSweep sweep(receiver, plan, windowShape());
    auto lastStep = std::chrono::steady_clock::now();
    while (running_ && !replan_) {
        wideband::WidebandSweep::Step step;
        try {
            step = sweep.next();
        } catch (const receiver::WidebandError& e) {
            ctx_.host.messageBox(std::string("The wideband Run stopped: ") + e.what() + ".",
                                 "Wideband", MessageIcon::Exclamation);
            // Ends the loop in cmdRun_Click too, even if replan_ is set.
            running_ = false;
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        // A finished sweep is published whatever the time. A finished hop is published only if 40
        // ms have passed since the last trace, so with hops of 20 ms about every second one shows.
        // A plan of one hop gives no HopDone at all.
        if (step == wideband::WidebandSweep::Step::SweepDone) {
            publish(sweep, TraceKind::Pass);
            lastStep = now;
        } else if (step == wideband::WidebandSweep::Step::HopDone &&
                   now - lastStep >= kStepInterval) {
            publish(sweep, TraceKind::SweepStep);
            lastStep = now;
        }
        ctx_.host.doEvents();
    }
}

// The Start and End labels name the range the chart shows, as they do for a span.
void WidebandMode::publish(const wideband::WidebandSweep& sweep, TraceKind kind) {
    const wideband::HopPlan& plan = sweep.plan();
    ctx_.traces.publish(widebandTrace(sweep.levels(), plan, sweep.window(), kind, ctx_.st.dBscale));
    ctx_.panel.setCaptionOf(names::startLabel, numtext::grouped(std::round(plan.startHz())));
    // The end comes from the plan's bins, not from the stop box: 1,000 bins of 1,000 Hz from
    // 100,000,000 Hz end at 101,000,000 Hz.
    ctx_.panel.setCaptionOf(
        names::endLabel,
        numtext::grouped(std::round(plan.startHz() + plan.outputBins() * plan.binHz())));
}

void WidebandMode::setRunning(bool running) {
    running_ = running;
    for (const char* name : kSpanButtons)
        ctx_.panel.setEnabled(name, !running);
    form_->setEnabled(n::cmdRun, !running);
    form_->setEnabled(n::cmdStop, running);
}

void WidebandMode::cmdStop_Click() {
    // The buttons are left alone here: the Run ends after its current block, and StopOnExit then
    // sets them back.
    running_ = false;
}

void WidebandMode::cmdClose_Click() {
    // running_ is not touched, so closing the panel does not end a Run.
    ctx_.host.closeDialog(*form_);
}

}  // namespace velmora

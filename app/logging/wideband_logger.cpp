/*
 * Steps a wideband sweep through its hops, pass after pass, and writes a row for each finished
 * hop. run() repeats pass() until a limit, an interruption or a failure ends it, and waits between
 * passes for the interval. Within a pass, sweep_.next() does the work block by block, while
 * record() receives the samples through a callback. hopTime_ and captureOpen_ tie the two
 * together: they tell record() when the hop began and whether its capture is already open, and
 * dropHop() whether there is one to take back.
 */
#include "logging/wideband_logger.h"

#include <thread>

#include "logging/log_progress.h"
#include "numtext/numtext.h"

namespace velmora::logging {

namespace {

double secondsOf(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

}  // namespace

PowerRow hopRow(const wideband::HopPlan& plan, int hop, std::span<const float> levels,
                RowTime time) {
    const wideband::Hop& h = plan.hops()[static_cast<size_t>(hop)];
    PowerRow row;
    row.date = std::move(time.date);
    row.time = std::move(time.time);
    // Both edges from the plan's start, so that a row's high edge is the next row's low edge.
    row.lowHz = plan.startHz() + h.outputBin * plan.binHz();
    // The next hop computes its low edge from the same whole bin number, so the two agree to the
    // last bit: from 100 MHz with 1 kHz bins, bin 2000 and 500 bins end at 102.5 MHz, where bin
    // 2500 starts.
    row.highHz = plan.startHz() + (h.outputBin + h.bins) * plan.binHz();
    row.stepHz = plan.binHz();
    row.samples = static_cast<long>(plan.transformsPerHop()) * plan.fftSize();
    row.levels.assign(levels.begin(), levels.end());
    return row;
}

WidebandLogger::WidebandLogger(receiver::WidebandReceiver& receiver, wideband::WidebandSweep& sweep,
                               BandLogger::Limits limits, std::ostream& out, std::ostream& messages,
                               std::function<bool()> interrupted)
    : receiver_(receiver),
      sweep_(sweep),
      limits_(limits),
      out_(out),
      messages_(messages),
      interrupted_(std::move(interrupted)) {}

int WidebandLogger::run() {
    started_ = Clock::now();
    if (recorder_) {
        sweep_.setHopSamples([this](int, double centreHz, std::span<const std::complex<float>> s) {
            record(centreHz, s);
        });
    }
    int status = 0;
    // The limits are tested before the first pass too, so a count of 0 logs nothing.
    while (!interrupted_() && !timeIsUp()) {
        passStart_ = Clock::now();
        if (!pass(status))
            break;
        ++passesDone_;
        lastPassSeconds_ = secondsOf(Clock::now() - passStart_);
        waitForNextPass();
    }
    // The callback holds `this`, and the sweep outlives the logger, so it must not stay installed.
    sweep_.setHopSamples(nullptr);
    if (progress_)
        *progress_ << "\r\033[K" << passesText() << '\n' << std::flush;
    return status;
}

bool WidebandLogger::pass(int& status) {
    RowTime passTime;
    bool firstBlock = true;
    for (bool hopBegins = true;;) {
        // Taken before next(), because record() stamps the capture with it when the hop's first
        // samples arrive.
        if (hopBegins)
            hopTime_ =
                std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
        wideband::WidebandSweep::Step step;
        try {
            step = sweep_.next();
        } catch (const recording::RecordingEnded& e) {
            dropHop();
            // Running out between hops is the normal end of a replay; running out inside one loses
            // that hop's row, so the status is 1.
            tell(hopBegins ? e.what() : std::string(e.what()) + ", inside a hop: it is cut short");
            status = hopBegins ? 0 : 1;
            return false;
        } catch (const receiver::WidebandError& e) {
            dropHop();
            tell(e.what());
            status = 1;
            return false;
        }
        // Settled only after the first block has been read, so that the replay's datetime is that
        // of the capture this pass begins with. If it does not parse, the clock time of the hop
        // stands in. Later rows of the pass reuse it.
        if (firstBlock) {
            std::chrono::system_clock::time_point when = hopTime_;
            if (replay_) {
                if (const auto recorded = recording::parseDatetime(replay_->readDatetime()))
                    when = *recorded;
            }
            passTime = rowTimeOf(when);
            firstBlock = false;
        }
        hopBegins = step != wideband::WidebandSweep::Step::Reading;
        if (hopBegins) {
            // Closed before anything below can call dropHop(), which would otherwise take the
            // finished hop out of the recording.
            captureOpen_ = false;
            rows_.push_back(hopRow(sweep_.plan(), sweep_.hopIndex(), sweep_.hopLevels(), passTime));
            out_ << formatRow(rows_.back()) << '\n' << std::flush;
            if (!out_ || (peaks_ && !peaks_->write(rows_.back()))) {
                status = 1;
                return false;
            }
        }
        if (step == wideband::WidebandSweep::Step::SweepDone)
            return true;
        // A pass of many hops may take minutes: the duration ends it after the hop under way.
        if (hopBegins && durationIsUp())
            return false;
        // `status` is left at 0 here: an interruption is a normal end, though the unfinished hop
        // is dropped.
        if (interrupted_()) {
            dropHop();
            return false;
        }
        showProgress();
    }
}

void WidebandLogger::record(double centreHz, std::span<const std::complex<float>> samples) {
    if (recorder_->stopped())
        return;
    if (!captureOpen_) {
        recorder_->startCapture(centreHz, hopTime_);
        captureOpen_ = true;
    }
    // A failed recording does not stop the log: rows go on being written, and later blocks are
    // turned away above once the recorder has stopped.
    if (!recorder_->append(samples))
        tell("the recording stopped: " + recorder_->error() +
             ". What was recorded before is kept.");
}

void WidebandLogger::dropHop() {
    if (recorder_ && captureOpen_ && !recorder_->dropCapture())
        tell("the recording stopped: " + recorder_->error() +
             ". What was recorded before is kept.");
    captureOpen_ = false;
}

void WidebandLogger::tell(const std::string& text) {
    messages_ << "velmora sweep: " << text << '\n' << std::flush;
}

bool WidebandLogger::timeIsUp() const {
    return (limits_.count && passesDone_ >= *limits_.count) || durationIsUp();
}

bool WidebandLogger::durationIsUp() const {
    return limits_.durationSeconds &&
           secondsOf(Clock::now() - started_) >= *limits_.durationSeconds;
}

void WidebandLogger::waitForNextPass() {
    // Counted from the start of the pass, not its end: with an interval of 10 s, a pass of 7 s is
    // followed by 3 s of waiting, and one of 12 s by none. The delay is not made up later, since
    // each pass sets its own start.
    const auto next = passStart_ + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(limits_.intervalSeconds));
    if (Clock::now() >= next || interrupted_() || timeIsUp())
        return;
    receiver_.pause();
    waiting_ = true;
    while (Clock::now() < next && !interrupted_() && !timeIsUp()) {
        // Short naps rather than one long sleep, so that an interruption or the end of the
        // duration is noticed within about 50 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        showProgress();
    }
    waiting_ = false;
}

std::string WidebandLogger::passesText() const {
    std::string text =
        std::to_string(passesDone_) + (passesDone_ == 1 ? " pass" : " passes") + " done";
    if (limits_.count)
        text += " of " + std::to_string(*limits_.count);
    return text;
}

void WidebandLogger::showProgress() {
    if (progress_ == nullptr)
        return;
    const Clock::time_point now = Clock::now();
    if (now - shown_ < std::chrono::milliseconds(200))
        return;
    shown_ = now;
    const wideband::HopPlan& plan = sweep_.plan();
    const wideband::Hop& hop = plan.hops()[static_cast<size_t>(sweep_.hopIndex())];
    const double elapsed = secondsOf(now - started_);
    std::string line = numtext::grouped(std::round(plan.startHz() + hop.outputBin * plan.binHz())) +
                       " Hz, " + passesText();
    PassProgress progress;
    progress.count = limits_.count.value_or(0);
    progress.passesDone = passesDone_;
    progress.waiting = waiting_;
    // Counts whole hops before the current one: index 3 of 12 hops gives 0.25.
    progress.passFraction =
        waiting_ ? 0
                 : static_cast<double>(sweep_.hopIndex()) / static_cast<double>(plan.hops().size());
    progress.passStarted = secondsOf(passStart_ - started_);
    progress.now = elapsed;
    progress.intervalSeconds = limits_.intervalSeconds;
    line +=
        leftText(progress, lastPassSeconds_, limits_.count.has_value(), limits_.durationSeconds);
    *progress_ << "\r\033[K" << line << std::flush;
}

}  // namespace velmora::logging

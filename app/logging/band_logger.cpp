/*
 * Logs levels over a frequency range by working the instrument's own controls, one sweep at a
 * time. run() goes through the plan's starts pass by pass; sweep() sets the LO and runs the
 * acquisition, and traceMade() keeps the finished levels that run() then turns into a row.
 * Meanwhile the host's event turn calls eventTurn(), which stops the acquisition on an
 * interruption or a new message and refreshes the progress line. These callbacks read the pass,
 * sweep and message counters, so run() and sweep() set them beforehand.
 */
#include "logging/band_logger.h"

#include <cmath>
#include <thread>

#include "logging/log_progress.h"
#include "logging/row_time.h"
#include "numtext/numtext.h"

namespace velmora::logging {

double BandLogger::seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

BandLogger::BandLogger(Instrument& instrument, LoggingHost& host, LogPlan plan, Limits limits,
                       std::ostream& out, std::function<bool()> interrupted)
    : instrument_(instrument),
      host_(host),
      plan_(std::move(plan)),
      limits_(limits),
      out_(out),
      interrupted_(std::move(interrupted)) {
    // The instrument holds a reference to this object until the destructor removes it, so it must
    // outlive the logger.
    instrument_.context().traces.add(*this);
}

BandLogger::~BandLogger() {
    instrument_.context().traces.remove(*this);
}

void BandLogger::traceMade(const Trace& trace) {
    // Other kinds of trace are ignored, so they cannot overwrite the levels the next row is made
    // from.
    if (trace.kind == TraceKind::SweepEnd)
        swept_ = trace.levels;
}

int BandLogger::run() {
    started_ = Clock::now();
    host_.setEventTurn([this] { eventTurn(); });
    instrument_.sweep().selectSpan(*plan_.span);
    int status = 0;
    while (!interrupted_() && !timeIsUp()) {
        passStart_ = Clock::now();
        // Taken once per pass, so all rows of a pass carry the same date and time.
        const auto [date, time] = rowTimeOf(std::chrono::system_clock::now());
        for (sweepOfPass_ = 0; sweepOfPass_ < plan_.starts.size(); ++sweepOfPass_) {
            const double start = plan_.starts[sweepOfPass_];
            if (!sweep(start)) {
                // An interrupted sweep gives no row but counts as a normal end; any other
                // unfinished sweep is a fault.
                status = interrupted_() ? 0 : 1;
                break;
            }
            rows_.push_back(rowOf(plan_, start, swept_, date, time));
            out_ << formatRow(rows_.back()) << '\n' << std::flush;
            if (!out_ || (peaks_ && !peaks_->write(rows_.back()))) {
                status = 1;
                break;
            }
        }
        // Leaves before the count goes up, so a pass cut short is not reported as done.
        if (status != 0 || interrupted_())
            break;
        ++passesDone_;
        lastPassSeconds_ = seconds(Clock::now() - passStart_);
        waitForNextPass();
    }
    host_.setEventTurn(nullptr);
    // The last line says what was done, not where the last sweep happened to be shown.
    if (progress_)
        *progress_ << "\r\033[K" << passesText() << '\n' << std::flush;
    return status;
}

bool BandLogger::sweep(double startHz) {
    instrument_.oscillator().enterLo(startHz);
    // Must be taken before the run: eventTurn() compares with it while the sweep is going on.
    messagesBeforeSweep_ = host_.messages.size();
    instrument_.acquisition().run();
    return !interrupted_() && host_.messages.size() == messagesBeforeSweep_ &&
           instrument_.sweep().finished();
}

bool BandLogger::timeIsUp() const {
    if (limits_.count && passesDone_ >= *limits_.count)
        return true;
    // run() asks only between passes, so a pass under way is completed even beyond the duration.
    return limits_.durationSeconds &&
           std::chrono::duration<double>(Clock::now() - started_).count() >=
               *limits_.durationSeconds;
}

void BandLogger::waitForNextPass() {
    // Measured from the pass's start: with an interval of 60 s, a pass of 45 s is followed by a
    // wait of 15 s, one of 70 s by none.
    const auto next = passStart_ + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(limits_.intervalSeconds));
    waiting_ = true;
    while (Clock::now() < next && !interrupted_() && !timeIsUp()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        showProgress();
    }
    waiting_ = false;
}

// Between two passes of a sweep: Ctrl-C stops the run as the Stop button would. So does a
// message of the window (the sound input that did not open): Run would wait for a user's Stop.
void BandLogger::eventTurn() {
    // The flag keeps later turns from calling stop() again for the same interruption.
    if (interrupted_() && !stopClicked_) {
        stopClicked_ = true;
        instrument_.acquisition().stop();
    }
    if (host_.messages.size() > messagesBeforeSweep_ && instrument_.acquisition().running())
        instrument_.acquisition().stop();
    showProgress();
}

std::string BandLogger::passesText() const {
    std::string text =
        std::to_string(passesDone_) + (passesDone_ == 1 ? " pass" : " passes") + " done";
    if (limits_.count)
        text += " of " + std::to_string(*limits_.count);
    return text;
}

void BandLogger::showProgress() {
    if (progress_ == nullptr)
        return;
    const Clock::time_point now = Clock::now();
    if (now - shown_ < std::chrono::milliseconds(200))
        return;
    shown_ = now;
    const double elapsed = seconds(now - started_);
    // The frequency being swept: the sweep reaches beyond the range to fill its trace.
    const double start = plan_.starts[std::min(sweepOfPass_, plan_.starts.size() - 1)];
    const double hz =
        std::clamp(start + instrument_.sweep().sweepPoint() * plan_.span->sweepPointHz(),
                   plan_.lowHz, plan_.highHz);
    std::string line = numtext::grouped(hz) + " Hz, " + passesText();
    PassProgress progress;
    progress.count = limits_.count.value_or(0);
    progress.passesDone = passesDone_;
    progress.waiting = waiting_;
    // With 4 starts, the second sweep at point 256 gives (1 + 256 / 512) / 4 = 0.375.
    progress.passFraction =
        (static_cast<double>(sweepOfPass_) + instrument_.sweep().sweepPoint() / 512.0) /
        static_cast<double>(plan_.starts.size());
    progress.passStarted = seconds(passStart_ - started_);
    progress.now = elapsed;
    progress.intervalSeconds = limits_.intervalSeconds;
    line +=
        leftText(progress, lastPassSeconds_, limits_.count.has_value(), limits_.durationSeconds);
    *progress_ << "\r\033[K" << line << std::flush;
}

}  // namespace velmora::logging

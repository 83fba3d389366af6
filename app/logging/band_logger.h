#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "instrument/instrument.h"
#include "logging/log_plan.h"
#include "logging/logging_host.h"
#include "logging/peak_log.h"

namespace velmora::logging {

// Logs a range with the window's own sweep: for each start of the plan it types the start into
// the LO box and clicks Run, which sweeps once and stops; the finished trace becomes a row,
// written and flushed at once. Passes over the range follow each other, `interval` apart at
// the least, until `count` passes or `duration` are done or `interrupted` says so.
class BandLogger : public TraceSink {
  public:
    struct Limits {
        std::optional<long> count;
        std::optional<double> durationSeconds;
        double intervalSeconds = 0;
    };

    BandLogger(Instrument& instrument, LoggingHost& host, LogPlan plan, Limits limits,
               std::ostream& out, std::function<bool()> interrupted);
    ~BandLogger() override;
    BandLogger(const BandLogger&) = delete;
    BandLogger& operator=(const BandLogger&) = delete;

    // A finished sweep is a row.
    void traceMade(const Trace& trace) override;

    // Shows the current frequency, the passes done and the time left on `progress` (the
    // terminal), several times a second, and when the log ends the passes that were done.
    void showProgressOn(std::ostream& progress) { progress_ = &progress; }
    // Each row's peak table goes to `peaks` too; a write that fails ends the log as the log's
    // would. `peaks` must outlive the logger.
    void writePeaksTo(PeakLog& peaks) { peaks_ = &peaks; }

    // Returns the exit status: 0 when done or interrupted, 1 when the window reported a fault
    // (the sound input failing, say) or a row could not be written.
    int run();

    // The rows written so far.
    const std::vector<PowerRow>& rows() const { return rows_; }

  private:
    using Clock = std::chrono::steady_clock;

    // One sweep from `startHz`; false when it did not finish.
    bool sweep(double startHz);
    bool timeIsUp() const;
    static double seconds(Clock::duration duration);
    // Waits until the interval from the start of the pass just finished is over.
    void waitForNextPass();
    void eventTurn();
    void showProgress();
    // "3 passes done of 20", or without a count "3 passes done".
    std::string passesText() const;

    Instrument& instrument_;
    // The levels of the last finished sweep.
    std::array<int16_t, Trace::kPoints> swept_{};
    LoggingHost& host_;
    LogPlan plan_;
    Limits limits_;
    std::ostream& out_;
    std::function<bool()> interrupted_;
    std::ostream* progress_ = nullptr;
    PeakLog* peaks_ = nullptr;
    std::vector<PowerRow> rows_;
    Clock::time_point started_;
    Clock::time_point shown_;
    Clock::time_point passStart_;  // of the pass under way, or the last one
    double lastPassSeconds_ = 0;
    bool waiting_ = false;
    long passesDone_ = 0;
    size_t sweepOfPass_ = 0;
    bool stopClicked_ = false;
    size_t messagesBeforeSweep_ = 0;
};

}  // namespace velmora::logging

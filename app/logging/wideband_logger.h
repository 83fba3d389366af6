#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "logging/band_logger.h"
#include "logging/power_csv.h"
#include "logging/row_time.h"
#include "recording/recorder.h"
#include "recording/wideband_replay.h"
#include "wideband/wideband_sweep.h"

namespace velmora::logging {

// The row of hop `hop` of `plan` with its levels: the edges of the hop's bins, the bin width as
// the step, and the samples averaged behind each level.
PowerRow hopRow(const wideband::HopPlan& plan, int hop, std::span<const float> levels,
                RowTime time);

// Logs a range with a sweep at the receiver's own rate: each hop done is a row, written and
// flushed at once, so the log holds whole rows only, whatever ends it. Every row of a pass has
// the time its first hop began, as rtl_power gives every row of a scan its time. Passes follow
// each other as BandLogger's do, within the same limits, except that the duration ends the log
// after the hop under way rather than after the pass.
//
// A receiver that fails (receiver::WidebandError) ends the log with its message; a replay
// that has played its last capture (recording::RecordingEnded at the start of a hop) ends it
// as its limits would.
class WidebandLogger {
  public:
    // `receiver` (the one `sweep` reads), `sweep`, `out` and `messages` must outlive the
    // logger.
    WidebandLogger(receiver::WidebandReceiver& receiver, wideband::WidebandSweep& sweep,
                   BandLogger::Limits limits, std::ostream& out, std::ostream& messages,
                   std::function<bool()> interrupted);

    // Each pass's time is the core:datetime of the capture its first hop reads, so that a
    // replay logs the times of the recording.
    void takeTimesFrom(const recording::WidebandReplay& replay) { replay_ = &replay; }
    // Each hop's samples become a capture segment of `recorder`, at the hop's centre and time;
    // a hop that does not finish is taken back out. `recorder` must outlive the logger.
    void recordTo(recording::Recorder& recorder) { recorder_ = &recorder; }
    // As BandLogger::showProgressOn.
    void showProgressOn(std::ostream& progress) { progress_ = &progress; }
    // As BandLogger::writePeaksTo.
    void writePeaksTo(PeakLog& peaks) { peaks_ = &peaks; }

    // Returns the exit status: 0 when done, interrupted or at the end of a replay; 1 when the
    // receiver failed or a row could not be written.
    int run();

    const std::vector<PowerRow>& rows() const { return rows_; }

  private:
    using Clock = std::chrono::steady_clock;

    // One pass over the range; false when the log ends inside it, `status` saying how.
    bool pass(int& status);
    void record(double centreHz, std::span<const std::complex<float>> samples);
    // The hop under way is given up: its samples leave the recording.
    void dropHop();
    bool timeIsUp() const;
    bool durationIsUp() const;
    // Waits until the interval from the start of the pass just finished is over, the receiver
    // paused meanwhile.
    void waitForNextPass();
    void showProgress();
    std::string passesText() const;
    void tell(const std::string& text);

    receiver::WidebandReceiver& receiver_;
    wideband::WidebandSweep& sweep_;
    BandLogger::Limits limits_;
    std::ostream& out_;
    std::ostream& messages_;
    std::function<bool()> interrupted_;
    const recording::WidebandReplay* replay_ = nullptr;
    recording::Recorder* recorder_ = nullptr;
    std::ostream* progress_ = nullptr;
    PeakLog* peaks_ = nullptr;
    std::vector<PowerRow> rows_;
    std::chrono::system_clock::time_point hopTime_;  // when the hop under way began, whole ms
    bool captureOpen_ = false;  // whether the hop under way has its capture segment
    Clock::time_point started_;
    Clock::time_point shown_;
    Clock::time_point passStart_;
    double lastPassSeconds_ = 0;
    bool waiting_ = false;
    long passesDone_ = 0;
};

}  // namespace velmora::logging

#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "receivers/receiver_options.h"

namespace velmora::logging {

// What `velmora sweep` is asked to do.
struct SweepOptions : receivers::ReceiverOptions {
    std::string record;  // where the I/Q is recorded; empty: nowhere
    double lowHz = 0;
    double highHz = 0;
    // A wide span by its caption, blanks and case aside; empty: the narrowest span whose sweep
    // holds the range, or 12.2M for a wider range.
    std::string span;
    bool quadrature = false;     // I and Q transformed together
    double intervalSeconds = 0;  // between the starts of two passes over the range
    std::optional<long> count;   // passes over the range; none: until stopped
    std::optional<double> durationSeconds;
    std::string out = "-";  // "-": standard output
    std::string png;
    // The strongest peaks of each row, written to a file beside the log (peak_log.h); none:
    // no such file.
    std::optional<int> peaks;
    // The resolution bandwidth of a sweep at the receiver's own rate, Hz (the receiver's
    // wideband plans); none: the window's sweep at the sound card's rate.
    std::optional<double> rbwHz;
    // The part of the device's band cut off, half at each edge, 0 <= crop < 1; none: 0.
    std::optional<double> crop;
    // How long each hop listens: a time (rounded up to whole transforms) or a count of
    // transforms; at most one of them, neither: kDefaultIntegrationSeconds.
    std::optional<double> integrationSeconds;
    std::optional<int> transforms;
    // Whether the device's DC spike is left in (a device that has none): each hop then spans
    // both edges of its band.
    bool noDcKeepOut = false;
};

inline constexpr double kDefaultIntegrationSeconds = 0.1;

// A command line that cannot be used; what() says why.
class SweepOptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The words after `velmora sweep`.
SweepOptions parseSweepOptions(const std::vector<std::string>& args);

// What `velmora sweep --help` and `velmora heatmap --help` print.
std::string sweepUsage();
std::string heatmapUsage();

}  // namespace velmora::logging

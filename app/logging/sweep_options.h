#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::logging {

// What `velmora sweep` is asked to do.
struct SweepOptions {
    bool demo = false;
    std::string sceneFile;
    std::string soapy;  // SoapySDR device arguments: an SDR as the receiver
    std::optional<std::chrono::microseconds> settle;
    std::string audioDevice;  // the ALSA capture PCM; empty: "default"
    double lowHz = 0;
    double highHz = 0;
    std::string span = "12.2M";  // a wide span by its caption, blanks and case aside
    bool quadrature = false;     // I and Q transformed together
    double intervalSeconds = 0;  // between the starts of two passes over the range
    std::optional<long> count;   // passes over the range; none: until stopped
    std::optional<double> durationSeconds;
    std::string out = "-";  // "-": standard output
    std::string png;
};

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

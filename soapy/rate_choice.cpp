#include "rate_choice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace soapy {

namespace {

constexpr double kWanted = 192000;
constexpr double kWidebandCap = 20e6;
constexpr double kRtlSdrWidebandCap = 2.4e6;

// The lowest rate of `range` from `floor` on that is a whole multiple of `unit`, if any.
std::optional<double> multipleIn(const SoapySDR::Range& range, double floor, double unit) {
    const double from = std::max(range.minimum(), floor);
    for (double rate = std::ceil(from / unit) * unit; rate <= range.maximum(); rate += unit) {
        const double step = range.step();
        if (step <= 0 || std::abs(std::remainder(rate - range.minimum(), step)) < 1e-6)
            return rate;
        // A stepped range may offer a multiple only far above: the plain rate is better then.
        if (rate > from + 8 * unit)
            break;
    }
    return std::nullopt;
}

// The lowest rate of `range` from `floor` on.
std::optional<double> lowestIn(const SoapySDR::Range& range, double floor) {
    if (range.maximum() < floor)
        return std::nullopt;
    if (range.minimum() >= floor)
        return range.minimum();
    const double step = range.step();
    return step <= 0 ? floor : range.minimum() + std::ceil((floor - range.minimum()) / step) * step;
}

// The highest rate of `range` up to `cap`, if any.
std::optional<double> highestIn(const SoapySDR::Range& range, double cap) {
    if (range.minimum() > cap)
        return std::nullopt;
    if (range.maximum() <= cap)
        return range.maximum();
    const double step = range.step();
    return step <= 0 ? cap : range.minimum() + std::floor((cap - range.minimum()) / step) * step;
}

// SoapyRTLSDR names itself "RTLSDR"; the case is the module's choice.
bool isRtlSdr(std::string driverKey) {
    std::transform(driverKey.begin(), driverKey.end(), driverKey.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return driverKey == "rtlsdr";
}

}  // namespace

std::optional<double> chooseDeviceRate(const SoapySDR::RangeList& ranges) {
    std::optional<double> best;
    const auto consider = [&](std::optional<double> rate) {
        if (rate && (!best || *rate < *best))
            best = rate;
    };
    for (const SoapySDR::Range& range : ranges) {
        const std::optional<double> plain = lowestIn(range, kWanted);
        std::optional<double> rate = multipleIn(range, kWanted, 96000);
        if (!rate)
            rate = multipleIn(range, kWanted, 48000);
        consider(rate ? rate : plain);
    }
    if (best)
        return best;
    for (double floor : {96000.0, 48000.0}) {
        for (const SoapySDR::Range& range : ranges) {
            if (range.maximum() >= floor && (!best || range.maximum() > *best))
                best = range.maximum();
        }
        if (best)
            return best;
    }
    return std::nullopt;
}

std::optional<double> chooseWidebandRate(const SoapySDR::RangeList& ranges,
                                         const std::string& driverKey) {
    const double cap = isRtlSdr(driverKey) ? kRtlSdrWidebandCap : kWidebandCap;
    std::optional<double> highest;
    std::optional<double> lowest;
    for (const SoapySDR::Range& range : ranges) {
        if (const std::optional<double> rate = highestIn(range, cap); rate && rate > highest)
            highest = rate;
        if (!lowest || range.minimum() < *lowest)
            lowest = range.minimum();
    }
    return highest ? highest : lowest;
}

}  // namespace soapy

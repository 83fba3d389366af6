#include "rate_choice.h"

#include <cmath>
#include <vector>

namespace soapy {

namespace {

constexpr double kWanted = 192000;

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

}  // namespace soapy

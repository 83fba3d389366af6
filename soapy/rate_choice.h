#pragma once

#include <SoapySDR/Types.hpp>
#include <optional>

namespace soapy {

// The device rate to stream at: the lowest one of at least 192 kHz, as a whole multiple of
// 96 kHz where the ranges offer one below the next rate (the rate change is cheapest there),
// else of 48 kHz, else the range's own rate; devices without such a rate give the highest rate
// from 96 kHz, then from 48 kHz. nullopt when every rate lies below 48 kHz.
std::optional<double> chooseDeviceRate(const SoapySDR::RangeList& ranges);

}  // namespace soapy

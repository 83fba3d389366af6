#pragma once

#include <SoapySDR/Types.hpp>
#include <optional>
#include <string>

namespace soapy {

// The device rate to stream at: the lowest one of at least 192 kHz, as a whole multiple of
// 96 kHz where the ranges offer one below the next rate (the rate change is cheapest there),
// else of 48 kHz, else the range's own rate; devices without such a rate give the highest rate
// from 96 kHz, then from 48 kHz. nullopt when every rate lies below 48 kHz.
std::optional<double> chooseDeviceRate(const SoapySDR::RangeList& ranges);

// The device rate for wideband use, where every sample is looked at: the highest rate the
// ranges offer up to 20 MS/s, or, for an RTL-SDR (by its driver key), up to 2.4 MS/s, the
// fastest it streams without dropping samples on common USB hosts (above 2.56 MS/s it drops
// them); a device whose every rate lies above that gets its lowest. nullopt without rates.
std::optional<double> chooseWidebandRate(const SoapySDR::RangeList& ranges,
                                         const std::string& driverKey);

}  // namespace soapy

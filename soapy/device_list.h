#pragma once

#include <string>
#include <vector>

namespace soapy {

// A SoapySDR device as `velmora devices` lists it.
struct FoundDevice {
    std::string label;  // the driver's own name for it, or its arguments
    std::string args;   // the arguments that pick it: `--soapy ARGS`
};

// Every device the installed SoapySDR modules find.
std::vector<FoundDevice> findDevices();

// The drivers of the installed SoapySDR modules ("remote", "rtlsdr"), sorted: what looks for
// devices, whether or not one is attached.
std::vector<std::string> installedDrivers();

// The message for arguments that match no device: they, and what was found instead.
std::string noDeviceMessage(const std::string& args);

}  // namespace soapy

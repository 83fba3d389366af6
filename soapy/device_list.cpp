#include "device_list.h"

#include <SoapySDR/Device.hpp>
#include <SoapySDR/Modules.hpp>
#include <SoapySDR/Registry.hpp>

namespace soapy {

std::vector<FoundDevice> findDevices() {
    std::vector<FoundDevice> found;
    for (SoapySDR::Kwargs args : SoapySDR::Device::enumerate()) {
        FoundDevice device;
        if (const auto label = args.find("label"); label != args.end()) {
            device.label = label->second;
            args.erase(label);
        }
        // Without blanks, so that it can be passed as one word.
        for (const auto& [key, value] : args)
            device.args += (device.args.empty() ? "" : ",") + key + "=" + value;
        if (device.label.empty())
            device.label = device.args;
        found.push_back(std::move(device));
    }
    return found;
}

std::vector<std::string> installedDrivers() {
    SoapySDR::loadModules();
    std::vector<std::string> drivers;
    // The map keeps its keys sorted. "null" is the library's own device for tests, which finds
    // nothing unless asked for by name.
    for (const auto& [driver, find] : SoapySDR::Registry::listFindFunctions()) {
        if (driver != "null")
            drivers.push_back(driver);
    }
    return drivers;
}

std::string noDeviceMessage(const std::string& args) {
    std::string text = "no SoapySDR device matches \"" + args + "\"";
    const std::vector<FoundDevice> found = findDevices();
    if (found.empty())
        return text + "; no SoapySDR device was found at all (velmora devices lists receivers)";
    text += "; found:";
    for (const FoundDevice& device : found)
        text += "\n  " + device.label + ": --soapy " + device.args;
    return text;
}

}  // namespace soapy

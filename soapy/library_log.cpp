#include "library_log.h"

#include <SoapySDR/Logger.hpp>
#include <iostream>

namespace soapy {

namespace {

void onlySeriousMessages(SoapySDRLogLevel level, const char* message) {
    if (level <= SOAPY_SDR_CRITICAL)
        std::cerr << "SoapySDR: " << message << '\n';
}

}  // namespace

void showSoapyLibraryMessages(bool shown) {
    // A null handler restores the library's own, which prints.
    SoapySDR::registerLogHandler(shown ? nullptr : onlySeriousMessages);
}

}  // namespace soapy

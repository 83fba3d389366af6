#pragma once

namespace soapy {

// Whether SoapySDR's own log reaches the error stream as the library prints it, coloured and
// with its "[ERROR]" prefix. Modules log what is no fault of the program's, such as the network
// module's "avahi_client_new() failed: Daemon not running" on a machine without mDNS, while the
// program reports every failure it meets itself; so unless `shown`, only the library's fatal
// and critical messages are printed, as "SoapySDR: MESSAGE".
void showSoapyLibraryMessages(bool shown);

}  // namespace soapy

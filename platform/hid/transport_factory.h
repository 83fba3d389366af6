#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "hid/transport.h"

namespace hid {

using TransportFactory = std::function<std::unique_ptr<Transport>()>;

// The name of the transport on real hardware (hidapi).
inline constexpr std::string_view kHidTransport = "hid";

// Makes a transport available by name, for example the simulated board under "sim". The
// library that provides it calls this once; registering a name again replaces its factory.
// The registry is one per process, shared by every library that links this one.
void registerTransport(const std::string& name, TransportFactory factory);

// A new transport of the given name: kHidTransport is the hidapi backend, any other name one
// that was registered. nullptr for an unknown name.
std::unique_ptr<Transport> createTransport(std::string_view name);

}  // namespace hid

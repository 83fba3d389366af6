#pragma once

#include <memory>
#include <string_view>

#include "hid/transport.h"

namespace hid {

// A transport from the process-wide registry; nullptr when the name was never registered.
std::unique_ptr<Transport> createRegisteredTransport(std::string_view name);

}  // namespace hid

/*
 * Resolves the built-in name before asking the registry, so a factory registered under "hid" is
 * not reached here.
 */
#include "hid/transport_factory.h"

#include "hid/hidapi_transport.h"
#include "hid/transport_registry.h"

namespace hid {

std::unique_ptr<Transport> createTransport(std::string_view name) {
    if (name == kHidTransport)
        return std::make_unique<HidapiTransport>();
    return createRegisteredTransport(name);
}

}  // namespace hid

/*
 * Keeps named factories in one map, built on first use and accessed only under its mutex.
 */
#include "hid/transport_registry.h"

#include <map>
#include <mutex>

#include "hid/transport_factory.h"

namespace hid {

namespace {

struct Registry {
    std::mutex mutex;
    // The transparent comparator lets find() take a string_view without building a string.
    std::map<std::string, TransportFactory, std::less<>> factories;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void registerTransport(const std::string& name, TransportFactory factory) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.factories[name] = std::move(factory);
}

std::unique_ptr<Transport> createRegisteredTransport(std::string_view name) {
    TransportFactory factory;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(name);
        if (it == r.factories.end())
            return nullptr;
        // Copied so that the factory runs after the lock is released and can itself register a
        // transport without deadlock.
        factory = it->second;
    }
    return factory ? factory() : nullptr;
}

}  // namespace hid

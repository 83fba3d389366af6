#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "automation/variant.h"

namespace automation {

using DispId = int32_t;

// Standard member identifiers.
inline constexpr DispId kDispIdAboutBox = -552;

enum class InvokeKind { Method, PropertyGet, PropertyPut };

// Late binding by member identifier. An unknown DISPID, a wrong argument count or an argument
// that cannot be converted raises AutomationError; it never crashes.
class Dispatch {
public:
    virtual ~Dispatch() = default;

    // Method: args are the method's arguments in order. PropertyGet: args are the index
    // arguments. PropertyPut: the index arguments followed by the new value.
    virtual Variant invoke(DispId id, InvokeKind kind, std::span<const Variant> args) = 0;

    Variant call(DispId id, std::initializer_list<Variant> args = {}) {
        return invoke(id, InvokeKind::Method, std::span(args.begin(), args.size()));
    }
    Variant get(DispId id, std::initializer_list<Variant> index = {}) {
        return invoke(id, InvokeKind::PropertyGet, std::span(index.begin(), index.size()));
    }
    void put(DispId id, const Variant& value) {
        invoke(id, InvokeKind::PropertyPut, std::span(&value, 1));
    }
    void putIndexed(DispId id, const Variant& index, const Variant& value) {
        const Variant args[] = {index, value};
        invoke(id, InvokeKind::PropertyPut, args);
    }
};

// Argument checks for Dispatch implementations.
void requireArgCount(std::span<const Variant> args, size_t count);  // raises 450

}  // namespace automation

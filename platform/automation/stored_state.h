#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/variant.h"

namespace automation {

// The control's extent as stored: units of 0.01 mm.
struct Extent {
    int32_t cx = 0;
    int32_t cy = 0;
};

// Pixels at 96 dots per inch <-> 0.01 mm, rounded to the nearest.
Extent extentFromPixels(int width, int height);
std::pair<int, int> pixelsFromExtent(const Extent& extent);

// One exchange list serves loading and saving: a control calls these in its fixed order and
// the exchange either fills the references (loading; the default where the store holds nothing)
// or records them (saving).
class PropExchange {
public:
    virtual ~PropExchange() = default;
    virtual bool isLoading() const = 0;
    virtual void exchangeBool(std::string_view name, bool& value, bool defaultValue) = 0;
    virtual void exchangeShort(std::string_view name, int16_t& value, int16_t defaultValue) = 0;
    virtual void exchangeLong(std::string_view name, int32_t& value, int32_t defaultValue) = 0;
    virtual void exchangeULong(std::string_view name, uint32_t& value, uint32_t defaultValue) = 0;
};

// Named values: repeated names share one entry; the later write wins.
class PropertyBag {
public:
    void write(std::string_view name, const Variant& value);
    std::optional<Variant> read(std::string_view name) const;
    const std::vector<std::pair<std::string, Variant>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, Variant>> entries_;
};


// The framework part that precedes a control's own items in both forms.
inline constexpr uint32_t kStoredStateVersion = 0x00010000;

struct FrameworkPart {
    uint32_t version = kStoredStateVersion;
    Extent extent;
    uint32_t stockPropertyMask = 0;
};

// Binary stream: framework part (uint32 version, int32 cx, int32 cy, uint32 mask), then the
// control's items without names or gaps, little-endian: Bool one byte (0/1), Short two,
// Long and ULong four. A truncated stream loads what is whole and defaults the rest.
class StreamWriter : public PropExchange {
public:
    explicit StreamWriter(const Extent& extent);
    bool isLoading() const override { return false; }
    void exchangeBool(std::string_view, bool& value, bool) override;
    void exchangeShort(std::string_view, int16_t& value, int16_t) override;
    void exchangeLong(std::string_view, int32_t& value, int32_t) override;
    void exchangeULong(std::string_view, uint32_t& value, uint32_t) override;
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    void append(uint32_t value, int size);
    std::vector<uint8_t> bytes_;
};

class StreamReader : public PropExchange {
public:
    explicit StreamReader(std::span<const uint8_t> bytes);  // reads the framework part first
    bool isLoading() const override { return true; }
    void exchangeBool(std::string_view, bool& value, bool defaultValue) override;
    void exchangeShort(std::string_view, int16_t& value, int16_t defaultValue) override;
    void exchangeLong(std::string_view, int32_t& value, int32_t defaultValue) override;
    void exchangeULong(std::string_view, uint32_t& value, uint32_t defaultValue) override;
    // The framework part; nullopt when the stream was too short to hold it.
    const std::optional<FrameworkPart>& framework() const { return framework_; }

private:
    std::optional<uint32_t> take(int size);
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    std::optional<FrameworkPart> framework_;
};

// Named values. The framework part is held under "_Version", "_ExtentX", "_ExtentY" and
// "_StockProps". Bool is stored as Bool, Short as I2, Long as I4, ULong as I4 (bit pattern).
class BagWriter : public PropExchange {
public:
    BagWriter(PropertyBag& bag, const Extent& extent);
    bool isLoading() const override { return false; }
    void exchangeBool(std::string_view name, bool& value, bool) override;
    void exchangeShort(std::string_view name, int16_t& value, int16_t) override;
    void exchangeLong(std::string_view name, int32_t& value, int32_t) override;
    void exchangeULong(std::string_view name, uint32_t& value, uint32_t) override;

private:
    PropertyBag& bag_;
};

class BagReader : public PropExchange {
public:
    explicit BagReader(const PropertyBag& bag);
    bool isLoading() const override { return true; }
    void exchangeBool(std::string_view name, bool& value, bool defaultValue) override;
    void exchangeShort(std::string_view name, int16_t& value, int16_t defaultValue) override;
    void exchangeLong(std::string_view name, int32_t& value, int32_t defaultValue) override;
    void exchangeULong(std::string_view name, uint32_t& value, uint32_t defaultValue) override;
    const std::optional<FrameworkPart>& framework() const { return framework_; }

private:
    const PropertyBag& bag_;
    std::optional<FrameworkPart> framework_;
};

}  // namespace automation

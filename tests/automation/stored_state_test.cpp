/*
 * Tests how a control's properties are saved and loaded, both as a byte stream and as a bag of
 * named values. One list, Items::exchange(), serves the writers and the readers, so saving and
 * loading walk the same items in the same order. The stream depends on that order because it
 * stores no names, while the bag finds values by name. In both forms an item that is missing or
 * unusable takes the default given in the list.
 */
#include "automation/stored_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "automation/control.h"

namespace {

using automation::BagReader;
using automation::BagWriter;
using automation::Extent;
using automation::PropertyBag;
using automation::PropExchange;
using automation::StreamReader;
using automation::StreamWriter;
using automation::Variant;

// One exchange list of every item kind, with a repeated name as the chart's "Step" has.
struct Items {
    // These start values differ from the defaults passed in exchange(), so a default that was
    // applied shows.
    bool flag = false;
    int16_t shortValue = 0;
    int32_t longValue = 0;
    uint32_t colour = 0;
    int16_t stepCount = 0;
    int16_t step = 0;
    bool last = false;

    // The exchange object decides whether fields are read or written. The order of the lines is
    // the stream's layout, so moving one changes the stored form.
    void exchange(PropExchange& x) {
        x.exchangeBool("Flag", flag, true);
        x.exchangeShort("Short", shortValue, -1);
        x.exchangeLong("Long", longValue, -32768);
        x.exchangeULong("Colour", colour, 0xC0C0C0);
        x.exchangeShort("Step", stepCount, 1);
        x.exchangeShort("Step", step, 1);
        x.exchangeBool("Last", last, true);
    }
};

// Each value differs from its item's default, so a loaded value cannot be mistaken for a default.
Items sample() {
    Items items;
    items.flag = false;
    items.shortValue = -2130;
    items.longValue = 0x12345678;
    items.colour = 0xFF0000;
    items.stepCount = 3;
    items.step = -7;
    items.last = false;
    return items;
}

// Takes a copy because exchange() is not const, even when it only writes the fields out.
std::vector<uint8_t> saved(Items items, const Extent& extent) {
    StreamWriter writer(extent);
    items.exchange(writer);
    return writer.bytes();
}

// Loads from a heap block of exactly `size` bytes, so that a read past its end is caught.
Items loadedFromPrefix(const std::vector<uint8_t>& bytes, size_t size,
                       std::optional<automation::FrameworkPart>* framework = nullptr) {
    auto block = std::make_unique<uint8_t[]>(size);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), block.get());
    StreamReader reader(std::span<const uint8_t>(block.get(), size));
    Items items;
    items.exchange(reader);
    if (framework != nullptr)
        *framework = reader.framework();
    return items;
}

TEST(StoredState, StreamLayoutIsLittleEndianWithoutNamesOrGaps) {
    // The framework part takes 16 bytes and the items 1 + 2 + 4 + 4 + 2 + 2 + 1 = 16 more. As a
    // 16-bit value -2130 is 65536 - 2130 = 0xF7AE, stored with AE first.
    const std::vector<uint8_t> bytes = saved(sample(), {13547, 6906});
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x01, 0x00,  // version 0x00010000
        0xEB, 0x34, 0x00, 0x00,  // cx 13547
        0xFA, 0x1A, 0x00, 0x00,  // cy 6906
        0x00, 0x00, 0x00, 0x00,  // stock-property mask
        0x00,                    // Flag
        0xAE, 0xF7,              // Short -2130
        0x78, 0x56, 0x34, 0x12,  // Long
        0x00, 0x00, 0xFF, 0x00,  // Colour
        0x03, 0x00, 0xF9, 0xFF,  // Step, Step
        0x00,                    // Last
    };
    EXPECT_EQ(bytes, expected);
}

TEST(StoredState, StreamRoundTripKeepsEveryItem) {
    // The extent must survive as signed 32-bit numbers: -5 needs the sign, and 70000 does not fit
    // in 16 bits.
    const std::vector<uint8_t> bytes = saved(sample(), {-5, 70000});
    std::optional<automation::FrameworkPart> framework;
    const Items items = loadedFromPrefix(bytes, bytes.size(), &framework);
    ASSERT_TRUE(framework.has_value());
    EXPECT_EQ(framework->version, 0x00010000u);
    EXPECT_EQ(framework->extent.cx, -5);
    EXPECT_EQ(framework->extent.cy, 70000);
    EXPECT_EQ(items.shortValue, -2130);
    EXPECT_EQ(items.longValue, 0x12345678);
    EXPECT_EQ(items.colour, 0xFF0000u);
    EXPECT_EQ(items.stepCount, 3);
    EXPECT_EQ(items.step, -7);
    EXPECT_FALSE(items.flag);
    EXPECT_FALSE(items.last);
}

TEST(StoredState, TruncatedStreamLoadsWholeItemsAndDefaultsTheRest) {
    const std::vector<uint8_t> bytes = saved(sample(), {100, 200});

    // Cut inside Long: Flag and Short are whole; Long is cut, and the Bool after it must not
    // be read from Long's leftover bytes.
    const Items cut = loadedFromPrefix(bytes, 16 + 1 + 2 + 3);
    EXPECT_FALSE(cut.flag);
    EXPECT_EQ(cut.shortValue, -2130);
    EXPECT_EQ(cut.longValue, -32768);
    EXPECT_EQ(cut.colour, 0xC0C0C0u);
    EXPECT_EQ(cut.stepCount, 1);
    EXPECT_EQ(cut.step, 1);
    EXPECT_TRUE(cut.last);

    // Only the framework part.
    std::optional<automation::FrameworkPart> framework;
    const Items bare = loadedFromPrefix(bytes, 16, &framework);
    ASSERT_TRUE(framework.has_value());
    EXPECT_EQ(framework->extent.cy, 200);
    EXPECT_TRUE(bare.flag);
    EXPECT_EQ(bare.shortValue, -1);

    // Not even a whole framework part: nothing is taken from it.
    for (size_t size : {size_t{0}, size_t{15}}) {
        const Items none = loadedFromPrefix(bytes, size, &framework);
        // On the first round `framework` still holds the part from the load above, so finding it
        // empty shows that it was overwritten.
        EXPECT_FALSE(framework.has_value());
        EXPECT_TRUE(none.flag);
        EXPECT_EQ(none.shortValue, -1);
        EXPECT_TRUE(none.last);
    }
}

TEST(StoredState, NamedValuesShareRepeatedNamesAndKeepTheLaterWrite) {
    PropertyBag bag;
    Items items = sample();
    BagWriter writer(bag, {13547, 4683});
    items.exchange(writer);

    // Four entries hold the framework part. The seven items need only six more, since the two
    // named "Step" share one.
    ASSERT_EQ(bag.entries().size(), 4u + 6u);
    EXPECT_EQ(bag.read("_Version")->i4(), 0x00010000);
    EXPECT_EQ(bag.read("_ExtentY")->i4(), 4683);
    EXPECT_EQ(bag.read("_StockProps")->i4(), 0);
    EXPECT_EQ(bag.read("Flag")->type(), automation::VarType::Bool);
    EXPECT_EQ(bag.read("Short")->type(), automation::VarType::I2);
    EXPECT_EQ(bag.read("Step")->i2(), -7);

    BagReader reader(bag);
    Items loaded;
    loaded.exchange(reader);
    ASSERT_TRUE(reader.framework().has_value());
    EXPECT_EQ(reader.framework()->extent.cx, 13547);
    EXPECT_EQ(loaded.longValue, 0x12345678);
    EXPECT_EQ(loaded.colour, 0xFF0000u);
    // Both fields read the one shared entry, which holds the later write, so the count of 3 is
    // gone and -7 comes back twice.
    EXPECT_EQ(loaded.stepCount, -7);
    EXPECT_EQ(loaded.step, -7);
    EXPECT_FALSE(loaded.flag);
}

TEST(StoredState, NamedValuesDefaultWhatIsMissingOrUnusable) {
    PropertyBag bag;
    // Each entry tries another case. A string that is no number and a Null fall back to the
    // default, 99.5 is rounded to 100, -1 keeps its 32 bits as 0xFFFFFFFF, and an I2 of 0 reads as
    // false. "Step" is not written at all and so becomes 1.
    bag.write("Short", Variant::fromString("not a number"));
    bag.write("Long", Variant::fromR8(99.5));
    bag.write("Colour", Variant::fromI4(-1));
    bag.write("Flag", Variant::fromI2(0));
    bag.write("Last", Variant::null());

    BagReader reader(bag);
    Items items;
    items.exchange(reader);
    EXPECT_FALSE(reader.framework().has_value());
    EXPECT_EQ(items.shortValue, -1);
    EXPECT_EQ(items.longValue, 100);
    EXPECT_EQ(items.colour, 0xFFFFFFFFu);
    EXPECT_FALSE(items.flag);
    EXPECT_TRUE(items.last);
    EXPECT_EQ(items.step, 1);
}

TEST(StoredState, ExtentIsInHundredthsOfAMillimetreAt96Dpi) {
    struct Case {
        int width, height;
        int32_t cx, cy;
    };
    // An inch is 2540 units and 96 pixels: 512 * 2540 / 96 = 13546.67 gives 13547. For 12 pixels
    // the result is 317.5, stored as 318, and -12 gives -318, so halves are rounded away from
    // zero.
    const Case cases[] = {
        {512, 261, 13547, 6906}, {512, 177, 13547, 4683}, {96, 1, 2540, 26},
        {0, 12, 0, 318},         {-12, 2, -318, 53},
    };
    for (const Case& c : cases) {
        const Extent extent = automation::extentFromPixels(c.width, c.height);
        EXPECT_EQ(extent.cx, c.cx) << c.width;
        EXPECT_EQ(extent.cy, c.cy) << c.height;
        // A pixel is about 26.5 units wide, so rounding to whole units does not lose the pixel
        // count on the way back.
        EXPECT_EQ(automation::pixelsFromExtent(extent), std::make_pair(c.width, c.height));
    }
}

// A control that only keeps the items, to see what the save and load helpers do around them.
class ItemsControl : public automation::Control {
  public:
    Variant invoke(automation::DispId, automation::InvokeKind, std::span<const Variant>) override {
        return {};
    }
    void onSize(int, int) override {}
    void onPaint(const raster::Rect&) override {}
    void onMouse(const automation::MouseEvent&) override {}
    void exchangeState(PropExchange& exchange) override { items.exchange(exchange); }
    bool isModified() const override { return modified; }
    void setModified(bool value) override { modified = value; }
    automation::PropertyPageInfo propertyPage() const override { return {}; }

    // A new control already holds the sample values and counts as modified, so a save has data to
    // store and a flag to clear.
    Items items = sample();
    bool modified = true;
};

TEST(StoredState, SaveAndLoadLeaveTheControlUnmodified) {
    ItemsControl source;
    const std::vector<uint8_t> bytes = automation::saveStream(source, {10, 20});
    EXPECT_FALSE(source.modified);
    const PropertyBag bag = automation::saveBag(source, {30, 40});

    ItemsControl fromStream;
    // Emptied first, because the sample values a new control starts with would match even if
    // nothing were loaded.
    fromStream.items = Items{};
    const auto streamExtent = automation::loadStream(fromStream, bytes);
    ASSERT_TRUE(streamExtent.has_value());
    EXPECT_EQ(streamExtent->cy, 20);
    EXPECT_EQ(fromStream.items.longValue, 0x12345678);
    EXPECT_FALSE(fromStream.modified);

    ItemsControl fromBag;
    const auto bagExtent = automation::loadBag(fromBag, bag);
    ASSERT_TRUE(bagExtent.has_value());
    EXPECT_EQ(bagExtent->cx, 30);
    EXPECT_FALSE(fromBag.modified);

    ItemsControl fromNothing;
    // Without data no extent is reported, yet the items still go through the exchange and take
    // their defaults: Short changes from -2130 to -1.
    EXPECT_FALSE(automation::loadStream(fromNothing, {}).has_value());
    EXPECT_EQ(fromNothing.items.shortValue, -1);
    EXPECT_FALSE(automation::loadBag(fromNothing, PropertyBag()).has_value());
}

}  // namespace

/*
 * Turns numbered automation calls into changes of one chart state and redraws of its view. invoke
 * sorts each call into a read, a write or a method; a write converts its value, updates state_,
 * rebuilds the pens and redraws where the property calls for it, and sets modified_. The view and
 * the mouse handler work on the same state_. Samples go past the properties to chartData or
 * chartBuffer, while onSize sets the geometry and creates the layers that drawing needs.
 */
#include "corvane_ctrl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "automation/error.h"
#include "chart/dispids.h"
#include "numtext/numtext.h"

namespace corvane {

using automation::DispId;
using automation::InvokeKind;
using automation::Variant;
using automation::VarType;

namespace {

// Counted in characters, not bytes: 31 two-byte letters, 62 bytes in all, are still accepted.
constexpr size_t kMaxChartTextLength = 31;

// These four take a channel index as their first argument, so a read has one argument and a write
// two, where the other properties have none and one.
bool isChannelProperty(DispId id) {
    return id == dispid::kPLine || id == dispid::kYmax || id == dispid::kYmin ||
           id == dispid::kBaseLine;
}

// A channel index as the indexed properties take it: below 0 means 0, above 15 means 15.
int channelIndex(const Variant& index) {
    return std::clamp<int>(index.toI2(), 0, kChannels - 1);
}

// A colour is a 32-bit pattern: an I4 as it is, other numbers when they fit 0 .. 0xFFFFFFFF.
raster::Color colorFrom(const Variant& value) {
    // Taken bit for bit, so a negative I4 is a valid colour: -1 becomes 0xFFFFFFFF.
    if (value.type() == VarType::I4) {
        return static_cast<raster::Color>(value.i4());
    }
    // A double holds every 32-bit value exactly, so 4294967295, too large for an I4, still arrives
    // as 0xFFFFFFFF. Numbers outside the range fall through to toI4 and its own handling.
    const double number = numtext::roundHalfEven(value.toR8());
    if (number >= 0 && number <= std::numeric_limits<uint32_t>::max()) {
        return static_cast<raster::Color>(number);
    }
    return static_cast<raster::Color>(value.toI4());
}

Variant colorValue(raster::Color color) {
    return Variant::fromI4(static_cast<int32_t>(color));
}

// The mask names bit 15 as 32768, beyond an I2; any 16-bit pattern is taken.
int16_t digitalMaskFrom(const Variant& value) {
    const int32_t mask = value.toI4();
    if (mask < std::numeric_limits<int16_t>::min() || mask > 0xFFFF) {
        throw automation::errors::overflow();
    }
    // The bits are kept and only the sign changes: 32768 is stored as -32768, and both 65535 and
    // -1 are stored as -1.
    return static_cast<int16_t>(static_cast<uint16_t>(mask & 0xFFFF));
}

// Characters of a UTF-8 text: every byte that does not continue a sequence starts one.
size_t characterCount(const std::string& text) {
    // Continuation bytes have the form 10xxxxxx, which the mask reduces to 0x80. The two bytes C3
    // A9 of an accented e therefore count once, for the C3.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

// The view and the mouse handler are built on this control's state_ and site. Members are
// constructed in the order of their declaration, whatever this list says, so state_ has to stay
// declared ahead of the two if their constructors read it.
CorvaneCtrl::CorvaneCtrl(automation::Site& site)
    : site_(site), view_(state_, site), mouse_(state_, view_, site) {}

// Only a property read hands back a value; writes and methods return an empty Variant. Failures
// leave as exceptions.
Variant CorvaneCtrl::invoke(DispId id, InvokeKind kind, std::span<const Variant> args) {
    switch (kind) {
        case InvokeKind::Method:
            return callMethod(id, args);
        case InvokeKind::PropertyGet:
            return getProperty(id, args);
        case InvokeKind::PropertyPut:
            putProperty(id, args);
            return {};
    }
    throw automation::errors::notSupported();
}

Variant CorvaneCtrl::getProperty(DispId id, std::span<const Variant> args) const {
    const ChartState& s = state_;
    if (isChannelProperty(id)) {
        automation::requireArgCount(args, 1);
        const int i = channelIndex(args[0]);
        switch (id) {
            case dispid::kPLine:
                return colorValue(s.pLine[i]);
            case dispid::kYmax:
                return Variant::fromI4(s.ymax[i]);
            case dispid::kYmin:
                return Variant::fromI4(s.ymin[i]);
            // Stands for BaseLine, the one id left of the four that isChannelProperty lets in. An
            // id added there needs its own case here and in putChannelProperty, or it would read
            // and write the base line.
            default:
                return Variant::fromI4(s.baseLine[i]);
        }
    }
    automation::requireArgCount(args, 0);
    switch (id) {
        case dispid::kActiveChannel:
            return Variant::fromI2(s.activeChannel);
        case dispid::kBaseLineLegend:
            return Variant::fromBool(s.baseLineLegend);
        case dispid::kChannel:
            return Variant::fromI2(s.channel);
        case dispid::kChannelMask:
            return Variant::fromI4(s.channelMask);
        case dispid::kChartText:
            return Variant::fromString(s.chartText);
        case dispid::kDigitalMask:
            return Variant::fromI2(s.digitalMask);
        case dispid::kGridSpacingX:
            return Variant::fromI2(s.gridSpacingX);
        case dispid::kGridSpacingY:
            return Variant::fromI2(s.gridSpacingY);
        case dispid::kGroupSetting:
            return Variant::fromBool(s.groupSetting);
        case dispid::kLock:
            return Variant::fromBool(s.lock);
        case dispid::kMarkWdqEvent:
            return Variant::fromBool(s.markWdqEvent);
        case dispid::kPEraseBar:
            return colorValue(s.pEraseBar);
        case dispid::kPGrid:
            return colorValue(s.pGrid);
        case dispid::kPText:
            return colorValue(s.pText);
        case dispid::kPenSize:
            return Variant::fromI2(s.penSize);
        case dispid::kScrollMode:
            return Variant::fromBool(s.scrollMode);
        case dispid::kShowEraseBar:
            return Variant::fromBool(s.showEraseBar);
        case dispid::kShowLegend:
            return Variant::fromBool(s.showLegend);
        case dispid::kSolidBaseLine:
            return Variant::fromBool(s.solidBaseLine);
        case dispid::kStep:
            return Variant::fromI2(s.step);
        // Xmax has no field of its own: it reads the chart's present width, and writing it asks
        // the site for a resize.
        case dispid::kXmax:
            return Variant::fromI4(s.width);
        case dispid::kSumWaveforms:
            return Variant::fromBool(s.sumWaveforms);
        case dispid::kDoubleActiveTrace:
            return Variant::fromBool(s.doubleActiveTrace);
        case dispid::kPersist:
            return Variant::fromI2(s.persist);
        default:
            throw automation::errors::notSupported();
    }
}

// A case that ends in break reaches the end and sets modified_, even if it ignored the value. A
// case that returns, or a conversion that throws, leaves the flag as it was.
void CorvaneCtrl::putProperty(DispId id, std::span<const Variant> args) {
    ChartState& s = state_;
    if (isChannelProperty(id)) {
        automation::requireArgCount(args, 2);
        putChannelProperty(id, channelIndex(args[0]), args[1]);
        modified_ = true;
        return;
    }
    automation::requireArgCount(args, 1);
    const Variant& value = args[0];
    switch (id) {
        case dispid::kActiveChannel: {
            const int16_t channel = value.toI2();
            // A channel outside 0 to 15 is ignored here, not clamped as channelIndex does for the
            // indexed properties.
            if (channel >= 0 && channel < kChannels) {
                s.activeChannel = channel;
            }
            break;
        }
        case dispid::kBaseLineLegend:
            s.baseLineLegend = value.toBool();
            break;
        case dispid::kChannel:
            s.channel = value.toI2();
            break;
        case dispid::kChannelMask:
            // Keeps the low 16 bits, so -1 is stored and read back as 65535.
            s.channelMask = value.toI4() & 0xFFFF;
            break;
        case dispid::kChartText: {
            std::string text = value.toString();
            if (characterCount(text) > kMaxChartTextLength) {
                return;  // refused without a change, the stored state stays unmodified
            }
            s.chartText = std::move(text);
            s.rebuildPens();
            view_.fullRedraw(true);
            break;
        }
        case dispid::kDigitalMask:
            s.digitalMask = digitalMaskFrom(value);
            break;
        case dispid::kGridSpacingX:
        case dispid::kGridSpacingY: {
            const int16_t spacing = value.toI2();
            // Zero keeps the old spacing; a negative value is stored as given.
            if (spacing != 0) {
                (id == dispid::kGridSpacingX ? s.gridSpacingX : s.gridSpacingY) = spacing;
            }
            view_.fullRedraw(true);
            break;
        }
        case dispid::kGroupSetting:
            s.groupSetting = value.toBool();
            break;
        case dispid::kLock:
            s.lock = value.toBool();
            break;
        case dispid::kMarkWdqEvent:
            s.markWdqEvent = value.toBool();
            break;
        case dispid::kPEraseBar:
            // Unlike the grid and text colours, this one rebuilds the pens without redrawing the
            // chart.
            s.pEraseBar = colorFrom(value);
            s.rebuildPens();
            break;
        case dispid::kPGrid:
        case dispid::kPText:
            (id == dispid::kPGrid ? s.pGrid : s.pText) = colorFrom(value);
            s.rebuildPens();
            view_.fullRedraw(true);
            break;
        case dispid::kPenSize: {
            const int16_t size = value.toI2();
            if (size < 1 || size > kMaxPenSize) {
                return;  // refused without a change, the stored state stays unmodified
            }
            // The pens are rebuilt, but no redraw is asked for here.
            s.penSize = size;
            s.rebuildPens();
            break;
        }
        case dispid::kScrollMode:
            s.scrollMode = value.toBool();
            view_.fullRedraw(true);
            break;
        case dispid::kShowEraseBar:
            s.showEraseBar = value.toBool();
            break;
        case dispid::kShowLegend:
            s.showLegend = value.toBool();
            view_.fullRedraw(true);
            break;
        case dispid::kSolidBaseLine:
            s.solidBaseLine = value.toBool();
            view_.fullRedraw(true);
            break;
        case dispid::kStep:
            s.assignStep(value.toI2());
            break;
        case dispid::kXmax: {
            // The site answers with onSize, which re-creates the layers and redraws; the
            // present width needs no resize at all.
            const int32_t width = value.toI4();
            // Both bounds are exclusive, so 11 to 2999 pass. The width in the state is not set
            // here, so Xmax reads the old value until onSize has taken the new one.
            if (width > 10 && width < 3000 && width != s.width) {
                site_.requestResize(width, s.height);
            }
            break;
        }
        case dispid::kSumWaveforms:
            s.sumWaveforms = value.toBool();
            break;
        case dispid::kDoubleActiveTrace:
            s.doubleActiveTrace = value.toBool();
            break;
        case dispid::kPersist:
            s.persist = value.toI2();
            break;
        default:
            throw automation::errors::notSupported();
    }
    modified_ = true;
}

// Expects i to be a valid index already; putProperty clamps it before the call. The caller also
// sets modified_, so these cases need not.
void CorvaneCtrl::putChannelProperty(DispId id, int i, const Variant& value) {
    ChartState& s = state_;
    switch (id) {
        case dispid::kPLine:
            s.pLine[i] = colorFrom(value);
            s.rebuildPens();
            view_.fullRedraw(true);
            return;
        case dispid::kYmax:
            s.ymax[i] = value.toI4();
            // Recomputes the channel before the limits are applied, whereas Ymin recomputes the
            // centre only after them; the two cases therefore cannot share one sequence.
            s.recomputeChannel(i);
            s.applyRangeLimits();
            view_.fullRedraw(true);
            return;
        case dispid::kYmin:
            // The limits work from the centre as it was before this assignment.
            s.ymin[i] = value.toI4();
            s.recomputeHalfRange(i);
            s.applyRangeLimits();
            s.recomputeCenter(i);
            view_.fullRedraw(true);
            return;
        default:
            // Stored without a redraw, unlike the other three channel properties.
            s.baseLine[i] = value.toI4();
            return;
    }
}

// Checks the argument count in each case before touching an argument. Unlike property writes, none
// of these calls sets modified_.
Variant CorvaneCtrl::callMethod(DispId id, std::span<const Variant> args) {
    switch (id) {
        case dispid::kChart:
            automation::requireArgCount(args, 1);
            chartData(state_, view_, args[0]);
            return {};
        case dispid::kChartEx: {
            automation::requireArgCount(args, 3);
            const int16_t channels = args[1].toI2();
            const int16_t total = args[2].toI2();
            // The pointer carries no length, so the caller's two counts must agree with the buffer
            // it passes.
            chartBuffer(view_, args[0].i2Pointer(), channels, total);
            return {};
        }
        case dispid::kCopyToClipboard:
            automation::requireArgCount(args, 0);
            copyToClipboard();
            return {};
        case dispid::kSetTextPos: {
            automation::requireArgCount(args, 2);
            const int16_t x = args[0].toI2();
            const int16_t y = args[1].toI2();
            // A negative coordinate leaves that one as it is: -1 and 40 move the caption in y
            // only. Both arguments are converted beforehand, so a failing second one does not
            // leave the caption half moved.
            if (x >= 0) {
                state_.captionX = x;
            }
            if (y >= 0) {
                state_.captionY = y;
            }
            state_.rebuildPens();
            view_.fullRedraw(true);
            return {};
        }
        case dispid::kAuxCrossHair: {
            automation::requireArgCount(args, 2);
            const int16_t x = args[0].toI2();
            const int16_t y = args[1].toI2();
            // Stored as given, negative values included, in contrast to SetTextPos.
            state_.auxX = x;
            state_.auxY = y;
            view_.fullRedraw(false);
            return {};
        }
        // Accepted without any effect, so that a host calling it does not get the notSupported
        // error below.
        case dispid::kEvenSpacing:
            automation::requireArgCount(args, 0);
            return {};
        default:
            throw automation::errors::notSupported();
    }
}

// The picture as the window shows it, drag indicators included.
void CorvaneCtrl::copyToClipboard() {
    const raster::Bitmap& window = site_.window();
    // Filled with the background colour first, so whatever the window's bitmap does not cover
    // comes out as background.
    raster::Bitmap picture(state_.width, state_.height, kBackColor);
    raster::copy(picture, 0, 0, window, window.rect());
    site_.setClipboardBitmap(picture);
}

void CorvaneCtrl::onSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;  // minimised or hidden: the picture is kept for later
    }
    // Sizes are compared after raising them to at least 2: a window of 1 x 50 counts as unchanged
    // when the state has 2 x 50. An unchanged size keeps the layers and with them the traces
    // already drawn.
    if (view_.hasLayers() && std::max(width, 2) == state_.width &&
        std::max(height, 2) == state_.height) {
        // The site's window is new and blank; the next composition fills it.
        view_.windowReplaced();
        return;
    }
    // The order matters: createLayers is given no size and relies on the geometry set just before,
    // and the redraw needs the new layers.
    state_.setGeometry(width, height);
    view_.createLayers();
    view_.fullRedraw(true);
}

void CorvaneCtrl::onPaint(const raster::Rect& invalid) {
    view_.paint(invalid);
}

void CorvaneCtrl::onMouse(const automation::MouseEvent& event) {
    mouse_.handle(event);
}

void CorvaneCtrl::exchangeState(automation::PropExchange& exchange) {
    state_.exchange(exchange);
    // A state loaded into a chart that is already on screen shows at once.
    if (exchange.isLoading() && view_.hasLayers()) {
        // Before the first onSize there are no layers to draw on; that call then draws the loaded
        // state itself.
        view_.fullRedraw(true);
    }
}

automation::PropertyPageInfo CorvaneCtrl::propertyPage() const {
    return {"General", "Corvane Control (RC1): its properties are set by the host program."};
}

}  // namespace corvane

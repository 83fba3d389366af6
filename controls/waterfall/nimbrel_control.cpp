/*
 * Translates automation calls and mouse input into changes to a scrolling colour picture and its
 * copy in the host's window. Calls enter through invoke, settings go to state_, and each new line
 * of values goes through drawLine into picture_, from where it is copied to the window.
 * windowShowsPicture_ records whether the window still equals the picture, which decides between
 * moving it by one row and copying it whole. While dragging_ is set, a cross-hair is inverted
 * directly onto the window and new lines stay hidden in the picture. Nothing is drawn until onSize
 * has given the picture its layers.
 */
#include "nimbrel_control.h"

#include <algorithm>
#include <limits>

#include "automation/error.h"
#include "nimbrel_dispids.h"
#include "numtext/numtext.h"
#include "raster/painter.h"

namespace nimbrel {

using automation::Variant;
namespace errors = automation::errors;

namespace {

constexpr const char* kMessageTitle = "Nimbrel";

// A colour arrives as a Long holding the bit pattern or as any number up to 0xFFFFFFFF.
raster::Color toColor(const Variant& value) {
    if (value.type() == automation::VarType::I4)
        return static_cast<raster::Color>(value.i4());
    // Rounding comes before the range check, so 4294967295.4 is accepted as 4294967295.
    const double number = numtext::roundHalfEven(value.toR8());
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(number >= std::numeric_limits<int32_t>::min() &&
          number <= std::numeric_limits<uint32_t>::max()))
        throw errors::overflow();
    // The step through int64_t covers the whole accepted range, negative numbers included;
    // converting a negative double directly to an unsigned type is undefined.
    return static_cast<raster::Color>(static_cast<int64_t>(number));
}

}  // namespace

Variant NimbrelControl::invoke(automation::DispId id, automation::InvokeKind kind,
                               std::span<const Variant> args) {
    switch (kind) {
        case automation::InvokeKind::Method:
            return callMethod(id, args);
        case automation::InvokeKind::PropertyGet:
            return getProperty(id, args);
        case automation::InvokeKind::PropertyPut:
            putProperty(id, args);
            return {};
    }
    throw errors::notSupported();
}

Variant NimbrelControl::getProperty(automation::DispId id, std::span<const Variant> args) {
    if (id == dispid::kColorScale) {
        automation::requireArgCount(args, 1);
        return Variant::fromI4(static_cast<int32_t>(state_.colorScale(args[0].toI4())));
    }
    // Unknown and write-only members such as kData are refused here, before any argument is
    // counted. The second switch relies on this: its default can only mean kColorDepth.
    switch (id) {
        case dispid::kScalingMethod:
        case dispid::kXmax:
        case dispid::kChartDirection:
        case dispid::kChartType:
        case dispid::kColorDepth:
            automation::requireArgCount(args, 0);
            break;
        default:
            throw errors::notSupported();
    }
    switch (id) {
        case dispid::kScalingMethod:
            return Variant::fromI2(state_.scalingMethod());
        case dispid::kXmax:
            // Xmax is not kept in state_; it reads the picture's real width, whatever width was
            // last asked for.
            return Variant::fromI4(picture_.width());
        case dispid::kChartDirection:
            return Variant::fromI2(state_.chartDirection());
        case dispid::kChartType:
            return Variant::fromI2(state_.chartType());
        default:
            return Variant::fromI2(state_.colorDepth());
    }
}

// A wrong argument count or a failed conversion throws before modified_ is set, so a refused call
// does not mark the control as changed.
void NimbrelControl::putProperty(automation::DispId id, std::span<const Variant> args) {
    switch (id) {
        case dispid::kColorScale: {
            automation::requireArgCount(args, 2);
            const int32_t index = args[0].toI4();
            // No clearing here: addLine looks up the table for each line, so a new colour appears
            // in later lines while those already drawn keep theirs.
            state_.setColorScale(index, toColor(args[1]));
            break;
        }
        case dispid::kData: {
            automation::requireArgCount(args, 2);
            const int32_t index = args[0].toI4();
            state_.setData(index, args[1].toI2());
            break;
        }
        case dispid::kScalingMethod:
            automation::requireArgCount(args, 1);
            state_.setScalingMethod(args[0].toI2());
            // Clearing must follow the setter, because clearPicture takes its background from the
            // colour table as it stands then. The same order holds for the cases below.
            clearPicture();
            break;
        case dispid::kChartDirection:
            automation::requireArgCount(args, 1);
            state_.setChartDirection(args[0].toI2());
            clearPicture();
            break;
        case dispid::kChartType:
            automation::requireArgCount(args, 1);
            state_.setChartType(args[0].toI2());
            clearPicture();
            break;
        case dispid::kColorDepth:
            automation::requireArgCount(args, 1);
            state_.setColorDepth(args[0].toI2());
            clearPicture();
            break;
        case dispid::kXmax: {
            automation::requireArgCount(args, 1);
            const int32_t width = args[0].toI4();
            // Widths from 11 to 2999 are passed on with the height kept; others are ignored
            // without an error.
            if (width > 10 && width < 3000) {
                site_.requestResize(width, picture_.height());
                // The picture starts again even when the width was already the asked one.
                clearPicture();
            }
            break;
        }
        default:
            throw errors::notSupported();
    }
    modified_ = true;
}

Variant NimbrelControl::callMethod(automation::DispId id, std::span<const Variant> args) {
    switch (id) {
        case dispid::kChart:
            automation::requireArgCount(args, 1);
            chart(args[0]);
            break;
        case dispid::kChartNow:
            automation::requireArgCount(args, 1);
            chartNow(args[0].toI2());
            break;
        case dispid::kCopy2Clipboard:
            automation::requireArgCount(args, 0);
            copyToClipboard();
            break;
        case dispid::kAboutBox:
            automation::requireArgCount(args, 0);
            site_.aboutBox({"About Nimbrel Control", "Nimbrel Control, Version 1.0", "OK"});
            break;
        default:
            throw errors::notSupported();
    }
    return {};
}

// Bad input is reported to the user in a message box holding only a number, and the caller gets no
// error. The null test has to come first, since the later ones read through the pointer.
void NimbrelControl::chart(const Variant& data) {
    const automation::SafeArray* array = data.isArray() ? data.array() : nullptr;
    const char* refusal = nullptr;
    if (array == nullptr || array->elementType() != automation::VarType::I2)
        refusal = "1";
    else if (array->dimensions() > 1)
        refusal = "2";
    else if (array->elementCount() == 0)
        refusal = "3";
    if (refusal != nullptr) {
        site_.messageBox(refusal, kMessageTitle, automation::MessageIcon::Exclamation);
        return;
    }
    drawLine({array->i2(), array->elementCount()});
}

void NimbrelControl::chartNow(int16_t length) {
    // An unusable length is dropped silently, unlike the refusals in chart.
    if (length < 1 || length > WaterfallState::kDataBufferSize)
        return;
    drawLine(state_.data(length));
}

void NimbrelControl::drawLine(std::span<const int16_t> values) {
    if (!picture_.hasLayers())
        return;
    // While the cross-hair is dragged the window keeps its picture, so that inverting the
    // cross-hair again restores it; the new lines appear with the first line after the drag.
    if (dragging_) {
        // Only the first line of a drag copies the picture; for later ones freezeShown finds it
        // already frozen and returns.
        picture_.freezeShown();
        picture_.addLine(values, state_);
        return;
    }
    picture_.addLine(values, state_);
    picture_.publish();
    raster::Bitmap& window = site_.window();
    const raster::Rect shown{0, 0, picture_.width(), picture_.height()};
    // A flat line that moved the picture up or down by a row: the window moves alike and takes
    // the new row, and the host is told of the move, so that one row is shown anew.
    const int dy = state_.chartType() != nb2D         ? 0
                   : state_.chartDirection() == nbT2B ? 1
                   : state_.chartDirection() == nbB2T ? -1
                                                      : 0;
    // Moving the window is right only if it held the previous picture exactly and has the same
    // size. On a picture 200 rows high, nbT2B gives dy 1 and copies row 0 anew, while nbB2T gives
    // dy -1 and copies row 199.
    if (windowShowsPicture_ && dy != 0 && window.width() == shown.width() &&
        window.height() == shown.height()) {
        raster::scroll(window, 0, dy);
        const int row = dy > 0 ? 0 : shown.height() - 1;
        const raster::Rect line{0, row, shown.width(), row + 1};
        picture_.copyShown(window, 0, row, line);
        site_.scroll(shown, 0, dy);
        site_.invalidate(line);
    } else {
        picture_.copyShown(window, 0, 0, shown);
        site_.invalidate(shown);
    }
    windowShowsPicture_ = true;
}

void NimbrelControl::clearPicture() {
    const raster::Color background = state_.colorTable()[0];
    picture_.clear(background);
    raster::Bitmap& window = site_.window();
    if (window.isNull())
        return;
    window.fill(background);
    // Both now hold one uniform colour, so they match exactly when their sizes do.
    windowShowsPicture_ =
        window.width() == picture_.width() && window.height() == picture_.height();
    site_.invalidate(window.rect());
}

// The source is the window, not the picture, so lines held back during a drag are not in the copy.
void NimbrelControl::copyToClipboard() {
    raster::Bitmap copy(picture_.width(), picture_.height());
    raster::copy(copy, 0, 0, site_.window(), copy.rect());
    site_.setClipboardBitmap(copy);
}

void NimbrelControl::onSize(int width, int height) {
    // resize returns false for an unchanged size or one that is not positive, and the picture then
    // survives.
    if (picture_.resize(width, height))
        clearPicture();
}

void NimbrelControl::onPaint(const raster::Rect& invalid) {
    if (!picture_.hasLayers())
        return;
    picture_.copyShown(site_.window(), invalid.left, invalid.top, invalid);
}

void NimbrelControl::onMouse(const automation::MouseEvent& event) {
    using automation::MouseAction;
    const bool left = event.button == automation::LeftButton;
    switch (event.action) {
        case MouseAction::Press:
        case MouseAction::DoubleClick: {
            if (!left)
                return;
            // A second press without a release first takes the old cross-hair away.
            if (dragging_)
                invertCrossHair(mousePos_);
            // Captured mouse positions can lie outside the window, even at negative coordinates,
            // hence the clamp.
            const raster::Point at = clampToPicture(event.x, event.y);
            dragging_ = true;
            site_.setCapture(true);
            invertCrossHair(at);
            mousePos_ = at;
            fireCrossHair(at.x, at.y);
            break;
        }
        case MouseAction::Move: {
            if (!dragging_)
                return;
            const raster::Point at = clampToPicture(event.x, event.y);
            invertCrossHair(mousePos_);
            invertCrossHair(at);
            // mousePos_ must name the place where the lines were drawn, because inverting there
            // again is what removes them.
            mousePos_ = at;
            fireCrossHair(at.x, at.y);
            break;
        }
        case MouseAction::Release: {
            if (!left || !dragging_)
                return;
            const raster::Point at = clampToPicture(event.x, event.y);
            // Erases at the last drawn position, not at the release point, which may differ.
            invertCrossHair(mousePos_);
            dragging_ = false;
            site_.setCapture(false);
            fireCrossHair(at.x, at.y);
            // Clamped positions are never negative, so this pair cannot be mistaken for a real
            // one.
            fireCrossHair(kCrossHairEnd, kCrossHairEnd);
            break;
        }
        case MouseAction::Wheel:
            break;
    }
}

raster::Point NimbrelControl::clampToPicture(int x, int y) const {
    return {std::clamp(x, 0, picture_.width()), std::clamp(y, 0, picture_.height())};
}

// Draws and erases alike: a second call with the same point, direction and picture size restores
// the pixels.
void NimbrelControl::invertCrossHair(raster::Point at) {
    raster::Bitmap& window = site_.window();
    // The track leans with the sloped directions. For nbSlope, point (50, 30) on a picture 100
    // high gives a track from (80, 0) to (-20, 100), which passes through the point.
    const CrossHairLines lines =
        crossHairLines(at.x, at.y, state_.chartDirection(), picture_.width(), picture_.height());
    raster::Painter painter(window);
    painter.invertLine(lines.rowFrom.x, lines.rowFrom.y, lines.rowTo.x, lines.rowTo.y);
    painter.invertLine(lines.trackFrom.x, lines.trackFrom.y, lines.trackTo.x, lines.trackTo.y);
    // Stays false even after the erasing call, so the next line shown copies the whole picture
    // instead of scrolling cross-hair pixels along.
    windowShowsPicture_ = false;
    site_.invalidate(window.rect());
}

void NimbrelControl::fireCrossHair(int x, int y) {
    const Variant args[] = {Variant::fromI2(static_cast<int16_t>(x)),
                            Variant::fromI2(static_cast<int16_t>(y))};
    site_.fireEvent(dispid::kCrossHair, args);
}

void NimbrelControl::exchangeState(automation::PropExchange& exchange) {
    state_.exchange(exchange);
}

automation::PropertyPageInfo NimbrelControl::propertyPage() const {
    return {"General", "Nimbrel Control: a colour waterfall of spectra."};
}

}  // namespace nimbrel

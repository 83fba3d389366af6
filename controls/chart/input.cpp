/*
 * Turns host data into sample blocks for the view, and mouse events into changes of the channels'
 * centres and ranges. Data that cannot be read as samples is dropped before the view is touched.
 * Mouse events take one of two paths, chosen by the lock flag: unlocked they shift or rescale
 * channels and report the new range, locked they move a cursor line and report its column. Both
 * paths share the drag flag and last position in the state, and draw straight into the window by
 * inversion, so an indicator is removed by drawing it again with the same coordinates.
 */
#include "input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "chart/dispids.h"
#include "raster/painter.h"

namespace corvane {

using automation::MouseAction;
using automation::MouseEvent;
using automation::SafeArray;
using automation::Variant;
using automation::VarType;

namespace {

// A reset to this half range around centre 0 spans the whole range of 16-bit samples.
constexpr int32_t kResetHalfRange = 32768;
constexpr int32_t kCenterLimit = 262144;

// The low 16 bits of a real number truncated toward zero, exact for every finite value.
std::optional<int16_t> lowBitsOfReal(double value) {
    // Infinity and NaN have no integer part to take bits from, and converting them to an integer
    // would be undefined.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // fmod keeps the sign of its first operand, so a negative remainder is moved up into 0..65535
    // before the cast. For example, -1.5 truncates to -1, becomes 65535 and ends as -1, while
    // 70000.0 leaves 4464.
    double low = std::fmod(std::trunc(value), 65536.0);
    if (low < 0) {
        low += 65536.0;
    }
    return static_cast<int16_t>(static_cast<uint16_t>(low));
}

// An array of 2-byte integers in one or two dimensions, every dimension holding elements.
std::optional<SampleBlock> arrayBlock(const Variant& data) {
    const SafeArray* array = data.array();
    if (data.isByRef() || array == nullptr || array->elementType() != VarType::I2) {
        return std::nullopt;
    }
    const auto& bounds = array->bounds();
    if (bounds.empty() || bounds.size() > 2) {
        return std::nullopt;
    }
    for (const auto& bound : bounds) {
        if (bound.count < 1) {
            return std::nullopt;
        }
    }
    SampleBlock block;
    block.samples = array->i2();
    // In two dimensions the first bound counts channels and the second frames; a one-dimensional
    // array is a single channel. Bounds of 4 and 100 give 100 frames of 4 channels.
    block.channels = bounds.size() == 2 ? bounds[0].count : 1;
    block.frames = bounds.size() == 2 ? bounds[1].count : bounds[0].count;
    return block;
}

// True when Shift is held without Control and no mouse button other than the given one is down.
bool onlyShift(const MouseEvent& event, unsigned button) {
    return (event.modifiers & automation::ShiftModifier) != 0 &&
           (event.modifiers & automation::ControlModifier) == 0 && (event.buttons & ~button) == 0;
}

}  // namespace

void chartData(ChartState& state, ChartView& view, const Variant& data) {
    int16_t scalar = 0;
    // The block points at the local scalar, so the value stored by the cases below is what plot
    // reads. A single number is thus one frame of one channel.
    SampleBlock block{&scalar, 1, 1, 1};
    switch (data.type()) {
        case VarType::I2:
            scalar = data.i2();
            break;
        case VarType::I4:
            // Keeps the low 16 bits, so 70000 is plotted as 4464 rather than limited to 32767.
            scalar = static_cast<int16_t>(static_cast<uint16_t>(data.i4() & 0xFFFF));
            break;
        case VarType::R4:
        case VarType::R8: {
            const auto low =
                lowBitsOfReal(data.type() == VarType::R4 ? double{data.r4()} : data.r8());
            if (!low) {
                return;
            }
            scalar = *low;
            break;
        }
        case VarType::Array: {
            const auto fromArray = arrayBlock(data);
            if (!fromArray) {
                return;
            }
            block = *fromArray;
            break;
        }
        default:
            return;
    }
    // A negative Step shows every frame as |Step| columns; the block is read with each frame
    // repeated rather than copied.
    if (state.step < 0) {
        // With a Step of -3, a block of 4 frames is plotted as 12, each sample standing in three
        // neighbouring columns.
        block.repeat = -state.step;
        block.frames *= block.repeat;
    }
    view.plot(block, true);
}

// Unlike chartData, this applies no repeat for a negative Step, and passing false keeps event
// marks out of scroll mode. The caller's buffer has to hold channels times total samples.
void chartBuffer(ChartView& view, const int16_t* buffer, int channels, int total) {
    if (buffer == nullptr || channels < 1 || total < 1) {
        return;
    }
    view.plot(SampleBlock{buffer, channels, total, 1}, false);
}

void MouseInput::handle(const MouseEvent& event) {
    if (state_.lock) {
        locked(event);
    } else {
        unlocked(event);
    }
}

void MouseInput::unlocked(const MouseEvent& event) {
    ChartState& s = state_;
    switch (event.action) {
        case MouseAction::Press:
            if (event.button != automation::LeftButton) {
                return;
            }
            if (s.dragging) {
                // A press during a drag first removes the old indicator. This has to come before
                // dragStartY changes, because the indicator's shape depends on it.
                invertOffsetIndicator(s.mousePos.x, s.mousePos.y);
                s.dragging = false;
            }
            s.dragging = true;
            s.dragStartY = event.y;
            invertOffsetIndicator(event.x, event.y);
            s.mousePos = {event.x, event.y};
            site_.setCapture(true);
            return;
        case MouseAction::Move:
            if (s.dragging) {
                invertOffsetIndicator(s.mousePos.x, s.mousePos.y);
                invertOffsetIndicator(event.x, event.y);
                s.mousePos = {event.x, event.y};
            }
            return;
        case MouseAction::Release: {
            if (event.button != automation::LeftButton) {
                return;
            }
            // Capture is released before the drag test because a wheel turn or right double-click
            // can end the drag while the button is still down.
            site_.setCapture(false);
            if (!s.dragging) {
                return;
            }
            invertOffsetIndicator(s.mousePos.x, s.mousePos.y);
            s.dragging = false;
            const int64_t dy = int64_t{event.y} - s.dragStartY;
            for (int i = s.firstAffected(); i <= s.lastAffected(); ++i) {
                // Converts the drag from pixels to sample units. With a half height of 100 and a
                // half range of 32768, dragging down 50 rows adds 16384 to the centre, which moves
                // the trace down by the same 50 rows. The product is formed in 64 bits and the
                // centre limited before it is narrowed.
                const int64_t moved = s.center[i] + dy * s.halfRange[i] / s.halfHeight;
                s.center[i] =
                    static_cast<int32_t>(std::clamp<int64_t>(moved, -kCenterLimit, kCenterLimit));
                s.rangeFromCenter(i);
            }
            reportRange();
            return;
        }
        case MouseAction::DoubleClick:
            if (event.button == automation::LeftButton) {
                const bool reset = onlyShift(event, automation::LeftButton);
                for (int i = s.firstAffected(); i <= s.lastAffected(); ++i) {
                    if (reset) {
                        s.halfRange[i] = kResetHalfRange;
                        s.center[i] = 0;
                    } else {
                        // Doubling in 64 bits and saturating keeps a large half range from
                        // wrapping to a negative one.
                        s.halfRange[i] = saturate32(int64_t{s.halfRange[i]} * 2);
                    }
                }
                s.applyRangeLimits();
                if (s.dragging) {
                    invertOffsetIndicator(s.mousePos.x, s.mousePos.y);
                    s.dragging = false;
                }
                for (int i = s.firstAffected(); i <= s.lastAffected(); ++i) {
                    s.rangeFromCenter(i);
                }
                reportRange();
            } else if (event.button == automation::RightButton) {
                // The right button rescales the active channel alone, whereas the left one above
                // works on the whole affected span.
                const int a = s.activeChannel;
                if (onlyShift(event, automation::RightButton)) {
                    s.halfRange[a] = kResetHalfRange;
                    s.center[a] = 0;
                } else {
                    s.halfRange[a] /= 2;
                }
                dropAfterRescale();
            }
            return;
        case MouseAction::Wheel: {
            const int a = s.activeChannel;
            // Turning forward halves the half range and so magnifies the trace: 32768 becomes
            // 16384. Any other delta, zero included, doubles it.
            if (event.wheelDelta > 0) {
                s.halfRange[a] /= 2;
            } else {
                s.halfRange[a] = saturate32(int64_t{s.halfRange[a]} * 2);
            }
            dropAfterRescale();
            return;
        }
    }
}

// The end of a right double-click or a wheel turn: the drag, if any, ends without removing its
// indicator (the next plot repaints the window).
void MouseInput::dropAfterRescale() {
    ChartState& s = state_;
    // The limits come first, so that the ranges derived from the centres, and the event sent last,
    // reflect the limited values.
    s.applyRangeLimits();
    s.dragging = false;
    for (int i = s.firstAffected(); i <= s.lastAffected(); ++i) {
        s.rangeFromCenter(i);
    }
    reportRange();
}

// Centres and ranges stay untouched here. The host receives the cursor's column on a press and on
// each move of a drag, but not on release.
void MouseInput::locked(const MouseEvent& event) {
    ChartState& s = state_;
    const auto crossHair = [&](int x) {
        const Variant args[] = {Variant::fromI4(x)};
        site_.fireEvent(dispid::kCrossHairEvent, args);
    };
    switch (event.action) {
        case MouseAction::Press:
            if (event.button != automation::LeftButton) {
                return;
            }
            if (s.dragging) {
                invertCursorLine(s.mousePos.x);
                s.dragging = false;
            }
            s.dragging = true;
            invertCursorLine(event.x);
            crossHair(event.x);
            s.mousePos = {event.x, event.y};
            site_.setCapture(true);
            return;
        case MouseAction::Move:
            if (s.dragging) {
                invertCursorLine(s.mousePos.x);
                invertCursorLine(event.x);
                s.mousePos = {event.x, event.y};
                crossHair(event.x);
            }
            return;
        case MouseAction::Release:
            if (event.button != automation::LeftButton) {
                return;
            }
            site_.setCapture(false);
            if (s.dragging) {
                invertCursorLine(s.mousePos.x);
                s.dragging = false;
            }
            return;
        case MouseAction::DoubleClick:
        case MouseAction::Wheel:
            return;
    }
}

// Sends the active channel's limits only, even when several channels have changed. Callers run
// rangeFromCenter first.
void MouseInput::reportRange() {
    const int a = state_.activeChannel;
    const Variant args[] = {Variant::fromI4(state_.ymin[a]), Variant::fromI4(state_.ymax[a])};
    site_.fireEvent(dispid::kChartChangedEvent, args);
}

void MouseInput::invertOffsetIndicator(int x32, int y32) {
    // In 64 bits: a position near the int limits must not overflow (mouse capture reports
    // positions far outside the window).
    const int64_t x = x32;
    const int64_t y = y32;
    const int64_t y0 = state_.dragStartY;
    // With no vertical distance only the bar at the starting row is drawn.
    if (y == y0) {
        invertSegments({{x - 20, y0, x + 20, y0}});
        return;
    }
    // Rows grow downward. Dragging from row 100 up to row 60 ends the head strokes at row 64,
    // below the tip, so the arrow points up. Distances of 5 rows or less get no head.
    const int64_t head = y < y0 ? 4 : -4;  // the head points toward the dragged position
    if (std::abs(y - y0) > 5) {
        invertSegments({{x - 20, y0, x + 20, y0},
                        {x, y0, x, y},
                        {x - 10, y, x + 10, y},
                        {x, y, x - 4, y + head},
                        {x, y, x + 4, y + head}});
    } else {
        invertSegments({{x - 20, y0, x + 20, y0}, {x, y0, x, y}, {x - 10, y, x + 10, y}});
    }
}

void MouseInput::invertCursorLine(int x) {
    invertSegments({{x, 0, x, state_.height}});
}

void MouseInput::invertSegments(std::initializer_list<Segment> segments) {
    raster::Bitmap& window = site_.window();
    raster::Painter painter(window);
    // Far outside any window a coordinate is pulled in to a bound that still fits an int: the
    // visible part of a horizontal or vertical line stays the same, and the short arrow-head
    // strokes are invisible there anyway.
    const auto fit = [](int64_t v) {
        constexpr int64_t kBound = int64_t{1} << 30;
        return static_cast<int>(std::clamp(v, -kBound, kBound));
    };
    // Each segment changes pixels within the box of its ends only.
    for (const Segment& s : segments) {
        const raster::Point from{fit(s.x1), fit(s.y1)};
        const raster::Point to{fit(s.x2), fit(s.y2)};
        painter.invertLine(from.x, from.y, to.x, to.y);
        // The right and bottom edges are exclusive, hence the added 1: a line from column 80 to
        // 120 on row 50 gives the box 80, 50, 121, 51. A line wholly outside the window leaves an
        // empty box and is not reported.
        const raster::Rect box{std::max(std::min(from.x, to.x), 0),
                               std::max(std::min(from.y, to.y), 0),
                               std::min(std::max(from.x, to.x) + 1, window.width()),
                               std::min(std::max(from.y, to.y) + 1, window.height())};
        if (!box.isEmpty()) {
            // The view has to know of these pixels because its composition rewrites only the stale
            // part of the window, and this drawing bypasses its layers.
            view_.windowChanged(box);
            site_.invalidate(box);
        }
    }
}

}  // namespace corvane

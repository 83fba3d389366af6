// The chart composes and clears only what a call changed. Driven by a long random sequence of
// calls, it must show exactly what a chart that clears and composes everything shows, and
// every pixel of its window that a call changes must lie in a rectangle it invalidated.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "automation/variant.h"
#include "chart/corvane_ctrl.h"
#include "chart/dispids.h"
#include "fake_site.h"

namespace {

namespace dispid = corvane::dispid;
using automation::MouseAction;
using automation::Variant;

// One chart with its own site, so two of them can take the same calls without sharing any pixels.
// fromScratch chooses whether the view clears and composes everything, as the reference does, or
// only what changed.
struct HostedChart {
    explicit HostedChart(bool fromScratch) {
        site.attach(&chart);
        chart.view().setFromScratch(fromScratch);
    }
    // The order matters: chart is built from site, so site must come first and be destroyed last.
    testsupport::FakeSite site;
    corvane::CorvaneCtrl chart{site};
};

bool samePixels(const raster::Bitmap& a, const raster::Bitmap& b) {
    // The size test guards the pixel comparison, which reads as many pixels from b as a has.
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + static_cast<size_t>(a.width()) * a.height(), b.data());
}

// A changed pixel that no invalidated rectangle covers, as "x,y"; empty when there is none.
std::string uncoveredChange(const raster::Bitmap& before, const raster::Bitmap& after,
                            const std::vector<raster::Rect>& invalidated) {
    // Both bitmaps must have the same size, since the loops take their limits from after and read
    // before at the same places. The scan runs row by row and stops at the first uncovered change.
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y)) {
                continue;
            }
            // Rectangles leave out their right and bottom edges: left 0 and right 64 cover columns
            // 0 to 63. One rectangle containing the pixel is enough.
            const bool covered = std::any_of(invalidated.begin(), invalidated.end(), [&](auto& r) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            });
            if (!covered) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return {};
}

// Calls a host makes, with random arguments in and around their ranges.
class RandomCalls {
  public:
    // The sequence follows from the seed, so a failing call number can be reached again by running
    // the same seed with the same build.
    explicit RandomCalls(unsigned seed) : rng_(seed) {}

    using Call = std::function<void(HostedChart&)>;

    // One call and a name for the failure message.
    std::pair<std::string, Call> next(int width, int height) {
        // Of ten draws, three give a trace, two a property, two a mouse event, and one each a
        // block, a channel property or a rare call. A resize is one of ten rare calls, so about 30
        // come up in 3000 calls.
        switch (pick(0, 9)) {
            case 0:
            case 1:
            case 2:
                return trace(width);
            case 3:
                return block();
            case 4:
            case 5:
                return property();
            case 6:
            case 7:
                return mouse(width, height);
            case 8:
                return channelProperty();
            default:
                return rare(width, height);
        }
    }

  private:
    // Both ends are included, and low must not exceed high.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool coin() { return pick(0, 1) == 1; }

    // A random walk around a level, like a spectrum's noise floor, now and then a jump.
    std::vector<int16_t> walk(int count) {
        std::vector<int16_t> v(static_cast<size_t>(count));
        int level = pick(-32768, 32767);
        for (int16_t& sample : v) {
            // The walk is computed in int and clamped before the cast: 32000 + 3000 becomes 32767
            // instead of wrapping to a negative sample. A jump to a new level comes about once in
            // 21 samples.
            level = pick(0, 20) == 0 ? pick(-32768, 32767)
                                     : std::clamp(level + pick(-3000, 3000), -32768, 32767);
            sample = static_cast<int16_t>(level);
        }
        return v;
    }

    std::pair<std::string, Call> trace(int width) {
        // Mostly a whole window of points, as the analyzer sends; also shorter and longer ones.
        const int count = coin() ? width : pick(1, 2 * width + 3);
        const std::vector<int16_t> points = walk(count);
        // The points are drawn once and captured by value, because the call outlives this function
        // and runs on both charts, which must get identical samples.
        return {"Chart " + std::to_string(count) + " points", [points](HostedChart& c) {
                    c.chart.call(dispid::kChart, {Variant::fromArray(automation::SafeArray::ofI2(
                                                     points.data(), points.size()))});
                }};
    }

    std::pair<std::string, Call> block() {
        const int channels = pick(1, 4);
        const int frames = pick(1, 90);
        const std::vector<int16_t> samples = walk(channels * frames);
        // Half of the blocks go by reference through ChartEx, with channels and frames as separate
        // arguments. The others go through Chart as a scalar or as an array that carries its own
        // bounds.
        if (coin()) {
            return {"ChartEx " + std::to_string(channels) + " x " + std::to_string(frames),
                    [samples, channels, frames](HostedChart& c) {
                        // The captured samples are const inside the lambda, while refI2 needs a
                        // writable pointer. A fresh copy for each run also keeps one chart's call
                        // from affecting the input of the other.
                        std::vector<int16_t> buffer = samples;
                        c.chart.call(dispid::kChartEx,
                                     {Variant::refI2(buffer.data()),
                                      Variant::fromI2(static_cast<int16_t>(channels)),
                                      Variant::fromI2(static_cast<int16_t>(frames))});
                    }};
        }
        // The smallest blocks stand in for a call with a single value; with two frames, the second
        // sample is dropped.
        if (channels == 1 && frames < 3) {
            const int16_t value = samples[0];
            return {"Chart scalar", [value](HostedChart& c) {
                        c.chart.call(dispid::kChart, {Variant::fromI2(value)});
                    }};
        }
        return {
            "Chart " + std::to_string(channels) + " x " + std::to_string(frames),
            [samples, channels, frames](HostedChart& c) {
                // The array is built inside the call because it is moved into the Variant, so each
                // chart needs its own. A single channel of three or more frames also arrives as a
                // two-dimensional array here.
                automation::SafeArray array(automation::VarType::I2, {{channels, 0}, {frames, 0}});
                std::copy(samples.begin(), samples.end(), array.i2());
                c.chart.call(dispid::kChart, {Variant::fromArray(std::move(array))});
            }};
    }

    // The value is fixed when the call is made, not when it runs, so both charts are set alike.
    std::pair<std::string, Call> put(automation::DispId id, Variant value) {
        return {"put " + std::to_string(id),
                [id, value](HostedChart& c) { c.chart.put(id, value); }};
    }

    std::pair<std::string, Call> property() {
        switch (pick(0, 13)) {
            case 0:
                return put(dispid::kChannel, Variant::fromI2(static_cast<int16_t>(pick(-1, 3))));
            case 1:
                return put(dispid::kChannelMask, Variant::fromI4(pick(0, 0xFFFF)));
            case 2:
                return put(dispid::kScrollMode, Variant::fromBool(coin()));
            case 3:
                return put(dispid::kSumWaveforms, Variant::fromBool(coin()));
            case 4:
                return put(dispid::kPersist, Variant::fromI2(static_cast<int16_t>(pick(0, 255))));
            case 5:
                return put(dispid::kPenSize, Variant::fromI2(static_cast<int16_t>(pick(1, 5))));
            case 6:
                return put(dispid::kShowLegend, Variant::fromBool(coin()));
            case 7:
                return put(dispid::kBaseLineLegend, Variant::fromBool(coin()));
            case 8:
                return put(dispid::kShowEraseBar, Variant::fromBool(coin()));
            case 9:
                return put(dispid::kMarkWdqEvent, Variant::fromBool(coin()));
            case 10:
                // Zero is given half of the draws; picked evenly from the whole range, it would
                // hardly ever come up.
                return put(dispid::kDigitalMask, Variant::fromI4(coin() ? 0 : pick(1, 0xFFFF)));
            case 11:
                return put(dispid::kStep, Variant::fromI2(static_cast<int16_t>(pick(-3, 3))));
            case 12:
                return put(dispid::kDoubleActiveTrace, Variant::fromBool(coin()));
            default:
                return put(dispid::kActiveChannel,
                           Variant::fromI2(static_cast<int16_t>(pick(0, 3))));
        }
    }

    std::pair<std::string, Call> channelProperty() {
        const Variant channel = Variant::fromI2(static_cast<int16_t>(pick(0, 3)));
        automation::DispId id = dispid::kBaseLine;
        // The limits go past the sample range of -32768 to 32767, so a base line or range end can
        // lie beyond any sample. Ymax and Ymin are drawn separately, so Ymax may also end up at or
        // below Ymin.
        Variant value = Variant::fromI4(pick(-40000, 40000));
        switch (pick(0, 3)) {
            case 0:
                id = dispid::kYmax;
                break;
            case 1:
                id = dispid::kYmin;
                break;
            case 2:
                id = dispid::kPLine;
                // A colour needs 24 bits without a sign, so it replaces the signed value drawn
                // above.
                value = Variant::fromI4(pick(0, 0xFFFFFF));
                break;
            default:
                break;
        }
        return {"put indexed " + std::to_string(id),
                [id, channel, value](HostedChart& c) { c.chart.putIndexed(id, channel, value); }};
    }

    std::pair<std::string, Call> mouse(int width, int height) {
        automation::MouseEvent event;
        // Move is listed twice to make it twice as likely as the others. Events are drawn
        // independently, so a release may come without a press and a drag may span plots, property
        // changes and resizes.
        const MouseAction actions[] = {MouseAction::Press,       MouseAction::Move,
                                       MouseAction::Move,        MouseAction::Release,
                                       MouseAction::DoubleClick, MouseAction::Wheel};
        event.action = actions[pick(0, 5)];
        event.button = pick(0, 3) == 0 ? automation::RightButton : automation::LeftButton;
        // buttons holds what is still down after the event: nothing after a release, otherwise the
        // event's own button, so that moves count as drags.
        event.buttons = event.action == MouseAction::Release ? 0 : event.button;
        event.modifiers = pick(0, 3) == 0 ? unsigned{automation::ShiftModifier} : 0u;
        // Positions reach 30 pixels beyond each edge, as when a drag leaves the window.
        event.x = pick(-30, width + 30);
        event.y = pick(-30, height + 30);
        event.wheelDelta = coin() ? 120 : -120;
        return {"mouse " + std::to_string(static_cast<int>(event.action)) + " at " +
                    std::to_string(event.x) + "," + std::to_string(event.y),
                [event](HostedChart& c) { c.chart.onMouse(event); }};
    }

    std::pair<std::string, Call> rare(int width, int height) {
        switch (pick(0, 9)) {
            case 0: {
                // One time in six a side is 0 to 3 pixels, drawn separately for width and height,
                // so empty and very thin windows occur as well as ordinary ones.
                const int w = pick(0, 5) == 0 ? pick(0, 3) : pick(10, 120);
                const int h = pick(0, 5) == 0 ? pick(0, 3) : pick(10, 80);
                return {"resize " + std::to_string(w) + " x " + std::to_string(h),
                        [w, h](HostedChart& c) { c.site.resize(w, h); }};
            }
            case 1:
                // The limit can be below or above the window width, which a resize keeps at 120 or
                // less.
                return put(dispid::kXmax, Variant::fromI4(pick(5, 130)));
            case 2:
                return put(dispid::kPGrid, Variant::fromI4(pick(0, 0xFFFFFF)));
            case 3:
                // Nearly all draws are negative, the sign the grown chart's set-up uses too; only
                // about one in 75 is positive.
                return put(coin() ? dispid::kGridSpacingX : dispid::kGridSpacingY,
                           Variant::fromI2(static_cast<int16_t>(pick(-3000, 40))));
            case 4:
                return put(dispid::kChartText, Variant::fromString(coin() ? "" : "Trace 7"));
            case 5: {
                // Coordinates start at -5 and may equal the width, so text can be placed just
                // outside the window.
                const int16_t x = static_cast<int16_t>(pick(-5, width));
                const int16_t y = static_cast<int16_t>(pick(-5, height));
                return {
                    "SetTextPos", [x, y](HostedChart& c) {
                        c.chart.call(dispid::kSetTextPos, {Variant::fromI2(x), Variant::fromI2(y)});
                    }};
            }
            case 6: {
                const int16_t x = static_cast<int16_t>(pick(-5, width));
                const int16_t y = static_cast<int16_t>(pick(-5, height));
                return {"AuxCrossHair", [x, y](HostedChart& c) {
                            c.chart.call(dispid::kAuxCrossHair,
                                         {Variant::fromI2(x), Variant::fromI2(y)});
                        }};
            }
            case 7:
                return put(dispid::kLock, Variant::fromBool(coin()));
            case 8:
                return put(dispid::kGroupSetting, Variant::fromBool(coin()));
            default:
                return put(dispid::kSolidBaseLine, Variant::fromBool(coin()));
        }
    }

    // Every draw advances this one generator, so adding, removing or reordering a pick changes all
    // later calls of a seed.
    std::mt19937 rng_;
};

// Each random call goes to an incremental chart and to a reference that composes everything, and
// the two must agree after every call. Checking each time, and not just at the end, makes a
// failure name the call that caused it.
TEST(IncrementalCompositionTest, ShowsWhatACompositionFromScratchShows) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HostedChart incremental(false);
        HostedChart reference(true);
        for (HostedChart* c : {&incremental, &reference}) {
            c->site.resize(64, 41);
        }
        RandomCalls calls(seed);
        for (int i = 0; i < 3000; ++i) {
            // This reference follows the window through the call, so the state before it has to be
            // copied into before.
            const raster::Bitmap& window = incremental.site.window();
            // A resize can leave the window with no width, and trace would then ask for 0 points;
            // the minimum of 2 prevents that.
            auto [name, call] = calls.next(std::max(window.width(), 2), window.height());
            const raster::Bitmap before = window;
            // Clearing here leaves only the rectangles of this call to account for its changes.
            incremental.site.invalidated.clear();
            call(incremental);
            call(reference);
            const std::string where = "call " + std::to_string(i) + ": " + name;
            const corvane::ChartView& got = incremental.chart.view();
            const corvane::ChartView& want = reference.chart.view();
            // The layers are compared before the window, so a failure points to the layer where
            // the difference starts.
            ASSERT_TRUE(samePixels(got.traceLayer(), want.traceLayer())) << where;
            ASSERT_TRUE(samePixels(got.overlayLayer(), want.overlayLayer())) << where;
            ASSERT_TRUE(samePixels(got.screenLayer(), want.screenLayer())) << where;
            ASSERT_TRUE(samePixels(incremental.site.window(), reference.site.window())) << where;
            // After a change of size the old and new pixels have no common positions to compare,
            // so the check for invalidation is left out for that call.
            if (before.width() == window.width() && before.height() == window.height()) {
                ASSERT_EQ(uncoveredChange(before, window, incremental.site.invalidated), "")
                    << where << ": changed but not invalidated";
            }
        }
    }
}

// A trace drawn again over itself clears, draws and shows again the rows it covers, and no more.
TEST(IncrementalCompositionTest, ATraceDrawnAgainInvalidatesItsRowsOnly) {
    HostedChart chart(false);
    chart.site.resize(64, 41);
    // With the legend off, the trace is the only thing expected to be shown again.
    chart.chart.put(dispid::kShowLegend, Variant::fromBool(false));
    const std::vector<int16_t> flat(64, 1000);  // along row 20
    const Variant trace = Variant::fromArray(automation::SafeArray::ofI2(flat.data(), flat.size()));
    chart.chart.call(dispid::kChart, {trace});
    chart.chart.call(dispid::kChart, {trace});
    // Only the third plot is measured. The rectangles of the resize, the property and the first
    // two plots are dropped here.
    chart.site.invalidated.clear();
    chart.chart.call(dispid::kChart, {trace});
    // An assertion, not an expectation, because the next line reads element 0.
    ASSERT_EQ(chart.site.invalidated.size(), 1u);
    const raster::Rect r = chart.site.invalidated[0];
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 64);
    // Top 20 and bottom 21 are a single row, since the bottom edge is not included.
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 21);

    // Plots while the mouse drags are shown when the drag ends; until then nothing is.
    chart.chart.onMouse(
        {MouseAction::Press, automation::LeftButton, automation::LeftButton, 0, 10, 10});
    // The press may invalidate something itself, so the list is cleared after it and only the
    // plot's effect is tested.
    chart.site.invalidated.clear();
    chart.chart.call(dispid::kChart, {trace});
    EXPECT_TRUE(chart.site.invalidated.empty());
}

}  // namespace

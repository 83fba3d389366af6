/*
 * Connects the display to the window's shared context and to its controls. The constructor ties
 * the members to the shared state, and bind then routes the controls' clicks and the cross-hair
 * event to the handlers. Each registered lambda captures this, so the Display must outlive any use
 * of those bindings. Traces, resizes and calibration changes are not bound here; they come in as
 * direct calls.
 */
#include "display/display.h"

#include "core/control_ids.h"
#include "core/control_names.h"

namespace velmora {

Display::Display(WindowContext& context)
    : ctx_(context), st(context.st), panel_(context.panel), units_(context.st) {}

void Display::bind(Bindings& b) {
    b.event(names::Corvane1, dispid::chart::CrossHair, "CrossHair",
            [this](std::span<const automation::Variant> args) {
                // An event without its column argument is dropped, since reading args[0] of an
                // empty span is undefined.
                if (!args.empty())
                    Corvane1_CrossHair(args[0].toI4());
            });
    // Start-up uses this handler too: showChartType sets the box or runs its click, so bind has to
    // come first.
    b.click(names::Check1, [this] { Check1_Click(); });
    b.click(names::Option1, [this] { Option1_Click(); });
    b.click(names::Option4, [this] { Option4_Click(); });
    b.click(names::Option12, [this] { Option12_Click(); });
    b.click(names::Option13, [this] { Option13_Click(); });
    b.click(names::Option14, [this] { Option14_Click(); });
    // Both copies are asked of the hosted controls themselves, not made through the host's
    // clipboard calls.
    b.click(names::menuClipboardChart, [this] { menuClipboardChart_Click(); });
    b.click(names::menuClipBoardWaterfall, [this] { menuClipBoardWaterfall_Click(); });
    b.click(names::menuHelp, [this] { menuHelp_Click(); });
    b.click(names::menuAbout, [this] { menuAbout_Click(); });
    b.click(names::menuSaveWindowPng, [this] { menuSaveWindowPng_Click(); });
    b.click(names::menuSaveChartPng, [this] { menuSaveChartPng_Click(); });
    b.click(names::menuSaveWaterfallPng, [this] { menuSaveWaterfallPng_Click(); });
    b.click(names::Command26, [this] { Command26_Click(); });
    b.click(names::Check3, [this] { Check3_Click(); });
    b.click(names::chkMaxHold, [this] { chkMaxHold_Click(); });
    b.click(names::chkMinHold, [this] { chkMinHold_Click(); });
    b.click(names::cmdClearHold, [this] { cmdClearHold_Click(); });
    b.click(names::cmdMarkerA, [this] { cmdMarkerA_Click(); });
    b.click(names::cmdMarkerB, [this] { cmdMarkerB_Click(); });
    b.click(names::cmdMarkerPeak, [this] { cmdMarkerPeak_Click(); });
    b.click(names::cmdMarkerNext, [this] { cmdMarkerNext_Click(); });
    b.click(names::menuNoiseMarker, [this] { menuNoiseMarker_Click(); });
    b.click(names::menuChannelPower, [this] { menuChannelPower_Click(); });
    b.click(names::menuOccupiedPercent, [this] { menuOccupiedPercent_Click(); });
    b.click(names::menuTraceMath, [this] { menuTraceMath_Click(); });
}

}  // namespace velmora

#include "display/display.h"

#include "core/control_ids.h"

namespace velmora {

Display::Display(WindowContext& context) : ctx_(context), st(context.st), panel_(context.panel) {}

void Display::bind(Bindings& b) {
    b.event("Corvane1", dispid::chart::CrossHair, "CrossHair",
            [this](std::span<const automation::Variant> args) {
                if (!args.empty())
                    Corvane1_CrossHair(args[0].toI4());
            });
    b.click("Check1", [this] { Check1_Click(); });
    b.click("Option1", [this] { Option1_Click(); });
    b.click("Option4", [this] { Option4_Click(); });
    b.click("Option12", [this] { Option12_Click(); });
    b.click("Option13", [this] { Option13_Click(); });
    b.click("Option14", [this] { Option14_Click(); });
    b.click("menuClipboardChart", [this] { menuClipboardChart_Click(); });
    b.click("menuClipBoardWaterfall", [this] { menuClipBoardWaterfall_Click(); });
    b.click("menuHelp", [this] { menuHelp_Click(); });
    b.click("menuAbout", [this] { menuAbout_Click(); });
    b.click("menuSaveWindowPng", [this] { menuSaveWindowPng_Click(); });
    b.click("menuSaveChartPng", [this] { menuSaveChartPng_Click(); });
    b.click("menuSaveWaterfallPng", [this] { menuSaveWaterfallPng_Click(); });
    b.click("Command26", [this] { Command26_Click(); });
    b.click("Check3", [this] { Check3_Click(); });
    b.click("chkMaxHold", [this] { chkMaxHold_Click(); });
    b.click("chkMinHold", [this] { chkMinHold_Click(); });
    b.click("cmdClearHold", [this] { cmdClearHold_Click(); });
    b.click("cmdMarkerA", [this] { cmdMarkerA_Click(); });
    b.click("cmdMarkerB", [this] { cmdMarkerB_Click(); });
    b.click("cmdMarkerPeak", [this] { cmdMarkerPeak_Click(); });
    b.click("cmdMarkerNext", [this] { cmdMarkerNext_Click(); });
}

}  // namespace velmora

#include "core/dds_clock_panel.h"

#include "core/panel_builder.h"

namespace velmora {

std::unique_ptr<PanelModel> makeDdsClockPanel() {
    auto panel = std::make_unique<PanelModel>("DDSclock", "DDS Clock");
    PanelBuilder form(*panel);

    form.label("labText",
               "Enter Crystal Frequency then Select x1 or x6 depending on crystal frequency. "
               "Cannot use x6 with crystal above 30 MHz.");
    form.label("labCrystal", "Crystal Frequency");
    form.textBox("Crystalfreq", " 30002800");
    form.label("labDDSclock", "DDS Clock");
    form.textBox("DDSfreq", "125002800");

    // Designed on the neutral choice; loading the dialog selects the multiplier in use.
    form.option("Option1", "Enter Crystal Frequency", true);
    form.option("op2x6", "x6 Multiplier (Crystal Freq 10 to 30 MHz)");
    form.option("op1x1", "x1 Multiplier (Crystal Freq 100 to 180 MHz)");

    form.label("Label1");
    form.button("cmdApply", "Apply");
    form.button("cmdClose", "Close");
    return panel;
}

}  // namespace velmora

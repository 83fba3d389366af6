/*
 * Builds the DDS clock dialog as a plain model: a PanelBuilder adds the labels, boxes, options and
 * buttons to a PanelModel, which the caller then owns. The texts are design values only; nothing
 * here reads a frequency or reacts to a click.
 */
#include "core/dds_clock_panel.h"

#include "core/control_names.h"
#include "core/panel_builder.h"

namespace velmora {

std::unique_ptr<PanelModel> makeDdsClockPanel() {
    auto panel = std::make_unique<PanelModel>(names::ddsClock::DDSclock, "DDS Clock");
    PanelBuilder form(*panel);

    form.label(names::ddsClock::labText,
               "Enter Crystal Frequency then Select x1 or x6 depending on crystal frequency. "
               "Cannot use x6 with crystal above 30 MHz.");
    form.label(names::ddsClock::labCrystal, "Crystal Frequency");
    form.textBox(names::ddsClock::Crystalfreq, " 30002800");
    form.label(names::ddsClock::labDDSclock, "DDS Clock");
    form.textBox(names::ddsClock::DDSfreq, "125002800");

    // Designed on the neutral choice; loading the dialog selects the multiplier in use.
    form.option(names::ddsClock::Option1, "Enter Crystal Frequency", true);
    // Six times the 30 MHz limit is 180 MHz, the same upper end as the x1 range.
    form.option(names::ddsClock::op2x6, "x6 Multiplier (Crystal Freq 10 to 30 MHz)");
    form.option(names::ddsClock::op1x1, "x1 Multiplier (Crystal Freq 100 to 180 MHz)");

    form.label(names::ddsClock::Label1);
    form.button(names::ddsClock::cmdApply, "Apply");
    form.button(names::ddsClock::cmdClose, "Close");
    return panel;
}

}  // namespace velmora

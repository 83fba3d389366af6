/*
 * Builds the wideband dialog with its starting values. Both ways of giving the range begin in
 * agreement: 88 to 108 MHz is a centre of 98 MHz with a span of 20 MHz.
 */
#include "core/wideband_panel.h"

#include "core/control_names.h"
#include "core/panel_builder.h"

namespace velmora {

std::unique_ptr<PanelModel> makeWidebandPanel() {
    namespace n = names::wideband;
    auto panel = std::make_unique<PanelModel>(n::Wideband, "Wideband");
    PanelBuilder form(*panel);

    form.label(n::lblReceiver);
    form.option(n::optStartStop, "Start and stop", true);
    form.option(n::optCentreSpan, "Centre and span");
    form.label(n::lblStart, "Start Hz");
    // The numbers carry grouping commas, so code reading these boxes has to accept them.
    form.textBox(n::txtStart, "88,000,000");
    form.label(n::lblStop, "Stop Hz");
    form.textBox(n::txtStop, "108,000,000");
    form.label(n::lblCentre, "Centre Hz");
    form.textBox(n::txtCentre, "98,000,000");
    form.label(n::lblSpan, "Span Hz");
    form.textBox(n::txtSpan, "20,000,000");
    form.label(n::lblRbw, "RBW Hz");
    form.textBox(n::txtRbw, "10,000");
    form.checkBox(n::chkKeepOutDc, "Keep out the DC spike", 1);
    form.label(n::lblPlan);
    form.button(n::cmdRun, "Run");
    // Stop starts disabled, as no run is under way when the panel is made.
    form.button(n::cmdStop, "Stop").enabled = false;
    form.button(n::cmdClose, "Close");
    return panel;
}

}  // namespace velmora

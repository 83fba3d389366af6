/*
 * Builds the dialog's controls with their starting texts: ten peaks, no spacing, and a threshold
 * of -100, which is what the display's scale reads at level 0, its bottom. lblPeaks is made
 * without a caption.
 */
#include "core/peak_table_panel.h"

#include "core/control_names.h"
#include "core/panel_builder.h"

namespace velmora {

std::unique_ptr<PanelModel> makePeakTablePanel() {
    namespace n = names::peakTable;
    auto panel = std::make_unique<PanelModel>(n::PeakTable, "Peak Table");
    PanelBuilder form(*panel);
    form.label(n::lblCount, "Peaks");
    form.textBox(n::txtCount, "10");
    form.label(n::lblThreshold, "Above");
    form.textBox(n::txtThreshold, "-100");
    form.label(n::lblSeparation, "Apart Hz");
    form.textBox(n::txtSeparation, "0");
    form.label(n::lblPeaks);
    form.button(n::cmdCopy, "Copy");
    form.button(n::cmdSave, "Save...");
    form.button(n::cmdClose, "Close");
    return panel;
}

}  // namespace velmora

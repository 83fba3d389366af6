/*
 * Turns the text in the dialog's boxes into a peak search over the trace in ctx_.st.Shown, and
 * writes the result as table text or CSV. Showing, copying and saving all go through asked(),
 * which reads the boxes and searches again each time, so no list of peaks is kept between calls.
 * Levels are typed and shown in the readouts' unit, while the search itself works in dBFS.
 */
#include "peaks/peak_table_dialog.h"

#include <cmath>
#include <stdexcept>

#include "core/control_names.h"
#include "core/peak_table_panel.h"
#include "files/file_io.h"
#include "numtext/numtext.h"

namespace velmora {

namespace n = names::peakTable;

namespace {

constexpr int kMostPeaks = 100;

// The finiteness test matters to the callers: a NaN would pass a check such as `< 0`, because
// comparisons with it are false.
double numberIn(const PanelModel& panel, const char* box, const char* what) {
    const std::optional<double> number = numtext::parseNumber(panel.text(box));
    if (!number || !std::isfinite(*number))
        throw std::invalid_argument(std::string(what) + " is not a number");
    return *number;
}

}  // namespace

PeakTableDialog::PeakTableDialog(WindowContext& context, const LevelUnits& units)
    : ctx_(context), units_(units), panel_(makePeakTablePanel()) {
    Bindings bindings(*panel_, ctx_.handlers, ctx_.states, ctx_.events);
    bindings.click(n::cmdCopy, [this] { cmdCopy_Click(); });
    bindings.click(n::cmdSave, [this] { cmdSave_Click(); });
    bindings.click(n::cmdClose, [this] { cmdClose_Click(); });
}

PeakTableDialog::~PeakTableDialog() {
    ctx_.host.closeDialog(*panel_);
}

void PeakTableDialog::bind(Bindings& bindings) {
    bindings.click(names::menuPeakTable, [this] { menuPeakTable_Click(); });
}

void PeakTableDialog::menuPeakTable_Click() {
    open_ = true;
    showTable();
    ctx_.host.showDialog(*panel_);
}

void PeakTableDialog::cmdClose_Click() {
    open_ = false;
    ctx_.host.closeDialog(*panel_);
}

measure::PeakSearch PeakTableDialog::search() const {
    measure::PeakSearch search;
    const double count = numberIn(*panel_, n::txtCount, "Peaks");
    // The range test comes before the cast to int, so the cast cannot overflow; 2.5 is refused
    // because its floor is 2.
    if (count < 1 || count > kMostPeaks || count != std::floor(count))
        throw std::invalid_argument("Peaks must be a whole number from 1 to " +
                                    std::to_string(kMostPeaks));
    search.count = static_cast<int>(count);
    search.thresholdDbfs = numberIn(*panel_, n::txtThreshold, "Above");
    search.minSeparationHz = numberIn(*panel_, n::txtSeparation, "Apart Hz");
    if (search.minSeparationHz < 0)
        throw std::invalid_argument("Apart Hz must not be negative");
    return search;
}

std::vector<measure::Peak> PeakTableDialog::peaksOf(const measure::PeakSearch& search) const {
    const Trace& shown = ctx_.st.Shown;
    // Only this copy is converted to dBFS. The caller's threshold stays in the readouts' unit, so
    // a search already in dBFS must not be passed in.
    measure::PeakSearch inDbfs = search;
    inDbfs.thresholdDbfs = units_.toDbfs(shown, search.thresholdDbfs);
    return measure::peakTable(shown, inDbfs);
}

std::string PeakTableDialog::table(const std::vector<measure::Peak>& peaks) const {
    std::string text;
    int rank = 0;
    for (const measure::Peak& peak : peaks) {
        text += (text.empty() ? "" : "\n") + std::to_string(++rank) + "  " +
                numtext::grouped(std::round(peak.hz)) + " Hz  " +
                units_.text(units_.ofDbfs(ctx_.st.Shown, peak.dbfs));
    }
    return text.empty() ? "No peak above the level." : text;
}

std::string PeakTableDialog::csv(const std::vector<measure::Peak>& peaks) const {
    std::string text =
        std::string("Rank,Frequency (Hz),Level (") + (units_.calibrated() ? "dBm" : "dB") + ")\r\n";
    int rank = 0;
    char row[96];
    for (const measure::Peak& peak : peaks) {
        // A peak at 7100000.04 Hz and -73.456 dB in first place gives "1,7100000.0,-73.46".
        std::snprintf(row, sizeof row, "%d,%.1f,%.2f\r\n", ++rank, peak.hz,
                      units_.ofDbfs(ctx_.st.Shown, peak.dbfs));
        text += row;
    }
    return text;
}

// An empty result is still a value, so nullopt means a bad box. The reason is then already in the
// table's caption, and callers just stop.
std::optional<std::vector<measure::Peak>> PeakTableDialog::asked() {
    try {
        return peaksOf(search());
    } catch (const std::invalid_argument& e) {
        panel_->setCaptionOf(n::lblPeaks, e.what());
        return std::nullopt;
    }
}

void PeakTableDialog::traceMade(const Trace& trace) {
    // The argument is used only for its kind. The table is built from ctx_.st.Shown, which must
    // therefore hold the new trace before this call.
    if (open_ && trace.kind != TraceKind::SweepEnd)
        showTable();
}

void PeakTableDialog::showTable() {
    if (const auto peaks = asked())
        panel_->setCaptionOf(n::lblPeaks, table(*peaks));
}

void PeakTableDialog::cmdCopy_Click() {
    const auto peaks = asked();
    // With no peaks found, the header line alone is copied.
    if (peaks && !ctx_.host.setClipboardText(csv(*peaks)))
        ctx_.host.messageBox("The clipboard cannot be had.", "Peak Table",
                             MessageIcon::Exclamation);
}

void PeakTableDialog::cmdSave_Click() {
    // Reading the boxes first means that a bad entry ends the save before a file name is asked
    // for.
    const auto peaks = asked();
    if (!peaks)
        return;
    const std::optional<std::string> path =
        ctx_.host.saveFileDialog("Save Peaks", "CSV Files (*.csv)|*.csv");
    if (!path)
        return;
    if (auto error = files::writeFileReplacing(*path, csv(*peaks)))
        ctx_.host.messageBox("Cannot save " + *path + ": " + *error + ".", "Peak Table",
                             MessageIcon::Exclamation);
}

}  // namespace velmora

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/window_context.h"
#include "display/level_units.h"
#include "measure/peak_table.h"

namespace velmora {

// The peak table dialog (Misc > "Peak Table..."): the strongest peaks of the trace shown, as
// many as asked for, above a level (in the readouts' unit) and apart by at least so many hertz,
// renewed with every trace while the dialog is open; copied to the clipboard or saved as CSV.
class PeakTableDialog : public TraceSink {
  public:
    PeakTableDialog(WindowContext& context, const LevelUnits& units);
    ~PeakTableDialog();
    PeakTableDialog(const PeakTableDialog&) = delete;
    PeakTableDialog& operator=(const PeakTableDialog&) = delete;

    void bind(Bindings& bindings);
    void menuPeakTable_Click();
    bool isOpen() const { return open_; }
    // The table follows the trace shown while the dialog is open.
    void traceMade(const Trace& trace) override;

    // The search the boxes ask for; std::invalid_argument naming the box at fault.
    measure::PeakSearch search() const;
    // The peaks of the trace shown for `search` (its threshold in the readouts' unit).
    std::vector<measure::Peak> peaksOf(const measure::PeakSearch& search) const;
    // The peaks as CSV: a header, then rank, frequency in Hz and level, one a line.
    std::string csv(const std::vector<measure::Peak>& peaks) const;
    // The peaks as the table and the script's lines show them, one a line.
    std::string table(const std::vector<measure::Peak>& peaks) const;

    PanelModel& panel() { return *panel_; }

  private:
    void cmdCopy_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    // The peaks the boxes ask for, or nullopt with the table telling what is wrong.
    std::optional<std::vector<measure::Peak>> asked();
    void showTable();

    WindowContext& ctx_;
    const LevelUnits& units_;
    std::unique_ptr<PanelModel> panel_;
    bool open_ = false;
};

}  // namespace velmora

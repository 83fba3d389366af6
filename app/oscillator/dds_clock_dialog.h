#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/window_context.h"

namespace velmora {

// The logic of the DDS clock dialog `DDSclock`: the crystal frequency and the six-times
// multiplier of the DDS reference, stored in `DDScrystal` and `DDSclkOpt`. The dialog is created
// and loaded when first shown and destroyed by Close; while it exists it is one instance.
class DdsClockDialog {
  public:
    // `applied` loads the DDS with the clock Apply has just set.
    DdsClockDialog(WindowContext& context, std::function<void()> applied);
    ~DdsClockDialog();
    DdsClockDialog(const DdsClockDialog&) = delete;
    DdsClockDialog& operator=(const DdsClockDialog&) = delete;

    // The main window's menuDDS: loads the dialog if it does not exist, then shows it modelessly.
    void show();
    // The dialog's controls while it is open; nullptr while it is closed.
    PanelModel* form() const { return form_.get(); }
    // Shows `text` in the dialog's message line while it is open.
    void showMessage(const std::string& text);

    // Handlers of the dialog.
    void Form_Load();
    void DDSclockset();
    void Option1_Click();
    void op2x6_Click();
    void op1x1_Click();
    void cmdApply_Click();
    void cmdClose_Click();

  private:
    WindowContext& ctx_;
    StateRecord& st;
    std::function<void()> applied_;
    std::unique_ptr<PanelModel> form_;
    // A closed dialog, kept until no handler of its own can be running.
    std::unique_ptr<PanelModel> closed_;
};

}  // namespace velmora

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "core/panel_model.h"
#include "ui/script/script.h"
#include "ui/script/script_session.h"

namespace velmora::script {

// Exit statuses of a script run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // a line failed while the script ran
inline constexpr int kExitInvalid = 2;  // the script could not run at all (nothing was run)

struct Failure {
    int line = 0;  // 0: before the first line (a message box of start-up)
    std::string reason;
};

// Checks every line against the window's controls before anything runs: an unknown control
// (answered with the nearest names), an action the control does not have. Raises ScriptError
// for the first such line.
void checkScript(const Script& script, const PanelModel& panel);

// Why a line of `verb` (with `property`, for print and the expects) cannot act on the control
// `name` of that kind; empty when it can. The same answer refuses a script's line beforehand
// and makes the reference of the controls.
std::string refusal(const std::string& name, ControlKind kind, Verb verb,
                    Property property = Property::Caption);

// A dialog window whose controls a script names WINDOW.NAME while the dialog is open, with the
// menu item that opens it and its design, against which lines are checked beforehand.
struct DialogWindow {
    std::string_view name;
    std::string_view opener;
    std::unique_ptr<PanelModel> (*design)();
};
std::span<const DialogWindow> scriptDialogs();

// The hosted controls that mouse lines act on.
std::span<const char* const> mouseControls();

// Runs the lines of a script in order through the same handlers a user's click runs; the first
// failing line ends the run. Prints what print and save-png lines say to `out`.
class ScriptRunner {
  public:
    ScriptRunner(PanelModel& panel, ScriptSession& session, std::ostream& out);

    std::optional<Failure> run(const Script& script);

  private:
    // A control as a line names it: the window that holds it and its name there. A dialog's
    // control fails the line while the dialog is closed.
    struct Target {
        PanelModel& panel;
        std::string control;
    };
    Target target(const std::string& name) const;
    std::string propertyOf(const Command& command) const;

    void execute(const Command& command);
    // The control, which must be enabled.
    Target requireEnabled(const std::string& control) const;
    void choose(const std::string& control, std::optional<std::string> answer);
    void passes(int count);
    void runUntilStopped(std::chrono::milliseconds limit);
    void runWideband(std::chrono::milliseconds duration);
    void wait(std::chrono::milliseconds duration);
    void expectMessage(const Command& command);
    void savePng(const Command& command);
    void mouse(const Command& command);
    std::optional<Failure> unansweredMessage() const;

    PanelModel& panel_;
    ScriptSession& session_;
    std::ostream& out_;
    // The mouse buttons that press lines hold down, by control.
    std::map<std::string, unsigned> heldButtons_;
};

// Checks and runs a script; reports the first failing line to `err` as "FILE:LINE: reason"
// and returns the exit status.
int runScript(const Script& script, PanelModel& panel, ScriptSession& session, std::ostream& out,
              std::ostream& err);

// A failure as "FILE:LINE: reason" ("FILE: reason" for line 0).
std::string describe(const std::string& fileName, int line, const std::string& reason);

}  // namespace velmora::script

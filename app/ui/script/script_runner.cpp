/*
 * Runs a parsed script against a panel in two phases: first each command is checked against the
 * design of the control it names, then the commands are executed in order until one fails. Both
 * phases split a control's name the same way, but the check looks at freshly built dialogs while
 * execution needs the dialog that is open in the session. The session carries the state the steps
 * share: the current line, message boxes waiting for an answer, the prepared file answer and the
 * deadline of a running loop. Failures come back as a line and a reason, which end up as one line
 * of error text and an exit code.
 */
#include "ui/script/script_runner.h"

#include <algorithm>
#include <memory>

#include "core/dds_clock_panel.h"
#include "core/peak_table_panel.h"
#include "core/wideband_panel.h"
#include "text/excerpt.h"
#include "ui/script/nearest_names.h"

namespace velmora::script {

namespace {

// A line that fails while it runs; its text is the reason.
class LineFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The Run button's loop ends only when something sets RunFlag to 0.
constexpr const char* kRunButton = "Command25";
// The wideband dialog's Run, whose loop its Stop ends.
constexpr const char* kWidebandRun = "Wideband.cmdRun";
constexpr const char* kWidebandStop = "Wideband.cmdStop";
// The buttons that ask for a file, as menu items do.
constexpr std::string_view kFileButtons[] = {"PeakTable.cmdSave"};
// The menu item a calibrate line answers.
constexpr const char* kCalibrate = "menuCalibrate";

// The hosted controls of the window that mouse lines act on.
constexpr const char* kMouseControls[] = {"Corvane1", "Nimbrel1"};

// Each entry gives the prefix scripts write before the dot, the menu item named in the "is not
// open" message, and the function that builds a panel of that dialog for checking names.
constexpr DialogWindow kDialogs[] = {
    {"DDSclock", "menuDDS", makeDdsClockPanel},
    {"Wideband", "menuWideband", makeWidebandPanel},
    {"PeakTable", "menuPeakTable", makePeakTablePanel},
};

// What a control name of a script stands for: a control of the main window, or one of a dialog.
struct Address {
    // Null stands for the main window; otherwise it points into kDialogs, which lives as long as
    // the program.
    const DialogWindow* dialog = nullptr;
    std::string control;
};

// Splits at the first dot, but only when the text before it is exactly a dialog's name:
// "Wideband.cmdRun" gives the Wideband entry and "cmdRun". A name with any other prefix is kept
// whole and looked up in the main window, so a misspelt dialog is reported as an unknown control.
Address addressOf(const std::string& name) {
    const size_t dot = name.find('.');
    if (dot != std::string::npos) {
        for (const DialogWindow& dialog : kDialogs) {
            if (name.compare(0, dot, dialog.name) == 0)
                return {&dialog, name.substr(dot + 1)};
        }
    }
    return {nullptr, name};
}

// A menu item counts as clickable too, so it takes both click and choose lines; only choose
// prepares an answer for a dialog.
bool clickable(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::CheckBox ||
           kind == ControlKind::OptionButton || kind == ControlKind::MenuItem;
}

// Decides at check time which kinds carry which property. propertyText reads the field whatever
// the kind, so this is what keeps a script from printing, say, the text of a button.
bool hasProperty(ControlKind kind, Property property) {
    switch (property) {
        case Property::Caption:
            return kind != ControlKind::TextBox;
        case Property::Text:
            return kind == ControlKind::TextBox;
        case Property::Value:
            return kind == ControlKind::CheckBox || kind == ControlKind::OptionButton;
        case Property::Checked:
            return kind == ControlKind::CheckBox || kind == ControlKind::MenuItem;
        case Property::Enabled:
            return true;
    }
    return false;
}

// Everything becomes text because expect lines compare strings: a ticked box gives "1" for
// Checked, and Value is written as a decimal number.
std::string propertyText(const PanelModel& panel, const std::string& name, Property property) {
    const PanelControl& control = panel.control(name);
    switch (property) {
        case Property::Caption:
            return control.caption;
        case Property::Text:
            return control.text;
        case Property::Value:
            return std::to_string(control.value);
        case Property::Enabled:
            return control.enabled ? "1" : "0";
        case Property::Checked:
            return panel.isChecked(name) ? "1" : "0";
    }
    return {};
}

// The controls a script can name, as it names them, with their captions.
std::vector<NamedControl> namedControls(const PanelModel& panel) {
    std::vector<NamedControl> named;
    for (const auto& control : panel.controls())
        named.push_back({control->name, control->caption});
    for (const DialogWindow& dialog : kDialogs) {
        // The dialog need not be open for its names to be suggested, so a throwaway panel is built
        // from its design.
        const std::unique_ptr<PanelModel> design = dialog.design();
        for (const auto& control : design->controls())
            named.push_back({std::string(dialog.name) + "." + control->name, control->caption});
    }
    return named;
}

// The panel serves only to find similar names; without a near match the message ends after the
// unknown name.
std::string unknownControl(const std::string& name, const PanelModel& panel) {
    const std::string hint = didYouMean(name, namedControls(panel));
    return "unknown control " + text::name(name) + (hint.empty() ? "" : "; " + hint);
}

std::string propertyPath(const Command& command) {
    return command.control + "." + std::string(propertyName(command.property));
}

// Raises ScriptError with the command's line when the command can never work. Verbs that name no
// control pass at once, mouse lines are held to their own short list, and the rest need an
// existing control whose kind accepts the verb.
void checkCommand(const Command& command, const PanelModel& panel) {
    switch (command.verb) {
        case Verb::Start:
        case Verb::RunUntilStopped:
        case Verb::RunWideband:
        case Verb::Wait:
        case Verb::ExpectMessage:
        case Verb::SavePng:
        case Verb::Measure:
        case Verb::Calibrate:
            return;
        case Verb::Mouse:
            for (const char* name : kMouseControls) {
                if (command.control == name)
                    return;
            }
            throw ScriptError(command.line, command.control +
                                                " takes no mouse lines: only the chart Corvane1 "
                                                "and the waterfall Nimbrel1 do");
        case Verb::Set:
        case Verb::Click:
        case Verb::Choose:
        case Verb::Print:
        case Verb::Expect:
        case Verb::ExpectMatch:
            break;
    }
    const std::string& name = command.control;
    const Address address = addressOf(name);
    // The design must stay alive while `window` refers to it. Whether the dialog will be open when
    // the line runs cannot be known here; target() finds that out.
    const std::unique_ptr<PanelModel> design = address.dialog ? address.dialog->design() : nullptr;
    const PanelModel& window = design ? *design : panel;
    if (!window.has(address.control))
        throw ScriptError(command.line, unknownControl(name, panel));
    const std::string reason =
        refusal(name, window.control(address.control).kind, command.verb, command.property);
    if (!reason.empty())
        throw ScriptError(command.line, reason);
}

}  // namespace

// Gives the reason a control of this kind cannot take the verb, or an empty string when it can.
// The name must be the full one with its dialog prefix, since it is compared with names such as
// "Wideband.cmdRun".
std::string refusal(const std::string& name, ControlKind kind, Verb verb, Property property) {
    switch (verb) {
        case Verb::Set:
            return kind == ControlKind::TextBox ? "" : name + " is not a text box";
        case Verb::Click:
            if (!clickable(kind))
                return name + " cannot be clicked";
            // A plain click would stay inside the loop with no deadline set to end it; the run
            // verbs set one before they click.
            if (name == kRunButton) {
                return name +
                       " starts the Run loop, which only Stop ends: use run-until-stopped LIMIT";
            }
            if (name == kWidebandRun) {
                return name +
                       " starts the wideband Run loop, which only its Stop ends: use "
                       "run-wideband DURATION";
            }
            return "";
        case Verb::Choose:
            if (kind == ControlKind::MenuItem ||
                std::find(std::begin(kFileButtons), std::end(kFileButtons), name) !=
                    std::end(kFileButtons))
                return "";
            return name + " is not a menu item";
        case Verb::Print:
        case Verb::Expect:
        case Verb::ExpectMatch:
            return hasProperty(kind, property)
                       ? ""
                       : name + " has no " + std::string(propertyName(property));
        // checkCommand does not get here, as it passes on only the six verbs handled above; this
        // answers other callers.
        default:
            return name + " takes no " + std::string(verbName(verb)) + " lines";
    }
}

std::span<const DialogWindow> scriptDialogs() {
    return kDialogs;
}

std::span<const char* const> mouseControls() {
    return kMouseControls;
}

// The first bad command raises ScriptError, so a script with a mistake on its last line is refused
// before its first line has run.
void checkScript(const Script& script, const PanelModel& panel) {
    for (const Command& command : script.commands)
        checkCommand(command, panel);
}

ScriptRunner::ScriptRunner(PanelModel& panel, ScriptSession& session, std::ostream& out)
    : panel_(panel), session_(session), out_(out) {}

std::optional<Failure> ScriptRunner::unansweredMessage() const {
    if (session_.unanswered().empty())
        return std::nullopt;
    const ScriptSession::Message& message = session_.unanswered().front();
    return Failure{message.line,
                   std::string(message.line == 0 ? "start-up showed" : "this line showed") +
                       " a message box that no expect-message answers: " + message.title + ": " +
                       message.text};
}

std::optional<Failure> ScriptRunner::run(const Script& script) {
    for (const Command& command : script.commands) {
        // A message box is answered by the expect-message lines right after the line that
        // showed it.
        if (command.verb != Verb::ExpectMessage) {
            // Comes before the check for an ended program, so that when a line both shows a box
            // and ends the program, the box is what gets reported.
            if (auto failure = unansweredMessage())
                return failure;
        }
        if (session_.hasEnded())
            return Failure{command.line, "the program has ended before this line"};
        // Must precede execute(), so that a box the command shows is put down to this line.
        session_.setLine(command.line);
        try {
            execute(command);
        } catch (const std::exception& e) {
            // The exception's own text is the reason given; the session's problem is taken only so
            // that it does not stay behind.
            session_.takeProblem();
            return Failure{command.line, e.what()};
        }
        // A command can return normally and still have left a problem in the session, which fails
        // the line just the same.
        if (auto problem = session_.takeProblem())
            return Failure{command.line, *problem};
        // Lets the window show what the line did.
        session_.doEvents();
    }
    // No later line can answer a box now, so one still waiting after the last command fails the
    // script.
    return unansweredMessage();
}

std::string ScriptRunner::propertyOf(const Command& command) const {
    const Target t = target(command.control);
    return propertyText(t.panel, t.control, command.property);
}

// Finds the live panel behind a name. The result refers to the open dialog itself, so it is to be
// used at once and not kept across lines.
ScriptRunner::Target ScriptRunner::target(const std::string& name) const {
    const Address address = addressOf(name);
    if (!address.dialog)
        return {panel_, address.control};
    PanelModel* dialog = session_.dialog(address.dialog->name);
    if (dialog == nullptr) {
        throw LineFailure(name + ": the dialog " + std::string(address.dialog->name) +
                          " is not open (" + std::string(address.dialog->opener) + " opens it)");
    }
    return {*dialog, address.control};
}

// Fails the line before anything reaches a disabled control; the result is the target to act on.
ScriptRunner::Target ScriptRunner::requireEnabled(const std::string& control) const {
    Target t = target(control);
    if (!t.panel.isEnabled(t.control))
        throw LineFailure(control + " is disabled");
    return t;
}

void ScriptRunner::execute(const Command& command) {
    switch (command.verb) {
        case Verb::Set: {
            const Target t = requireEnabled(command.control);
            t.panel.setText(t.control, command.text);
            return;
        }
        case Verb::Click: {
            const Target t = requireEnabled(command.control);
            t.panel.click(t.control);
            return;
        }
        case Verb::Choose:
            // Cancelling is passed as nullopt, which keeps it apart from an empty text given as
            // the answer.
            choose(command.control,
                   command.cancel ? std::nullopt : std::optional<std::string>(command.text));
            return;
        case Verb::Calibrate:
            choose(kCalibrate, command.text);
            return;
        case Verb::Measure: {
            std::string text;
            try {
                // Only std::invalid_argument is reworded to name the measurement; any other
                // exception reaches run() with its own text.
                text = session_.measure(command.measurement, command.text);
            } catch (const std::invalid_argument& e) {
                throw LineFailure(command.measurement + " cannot be measured: " + e.what());
            }
            out_ << "measure " << command.measurement
                 << (command.text.empty() ? "" : " " + command.text) << ' ' << quote(text)
                 << std::endl;
            return;
        }
        case Verb::Start:
            passes(command.count);
            return;
        case Verb::RunUntilStopped:
            runUntilStopped(command.duration);
            return;
        case Verb::RunWideband:
            runWideband(command.duration);
            return;
        case Verb::Wait:
            wait(command.duration);
            return;
        case Verb::Print:
            out_ << propertyPath(command) << ' ' << quote(propertyOf(command)) << std::endl;
            return;
        case Verb::Expect:
        case Verb::ExpectMatch: {
            const std::string actual = propertyOf(command);
            const bool exact = command.verb == Verb::Expect;
            if (exact ? actual == command.text : matchesPattern(actual, command.text))
                return;
            throw LineFailure(propertyPath(command) + " is " + quote(actual) +
                              (exact ? ", expected " : ", which does not match ") +
                              quote(command.text));
        }
        case Verb::ExpectMessage:
            expectMessage(command);
            return;
        case Verb::SavePng:
            savePng(command);
            return;
        case Verb::Mouse:
            mouse(command);
            return;
    }
}

// A menu item whose dialog (a file's or a value's) gets `answer`, nullopt to cancel it.
void ScriptRunner::choose(const std::string& control, std::optional<std::string> answer) {
    const Target t = requireEnabled(control);
    // The answer has to be in place before the click, because the handler asks for it while the
    // click is still running.
    session_.prepareFileAnswer(std::move(answer));
    t.panel.click(t.control);
    const bool used = session_.takeFileAnswerUsed();
    // Looked at before the unused answer, so that a stated problem is reported rather than the
    // vaguer "showed no file dialog".
    if (auto problem = session_.takeProblem())
        throw LineFailure(*problem);
    if (!used)
        throw LineFailure(control + " showed no file dialog");
}

// Each pass is one click on Start. A pass that shows a message box (a device that fails) ends
// the passes: the next would only fail again, and the box wants an answer.
void ScriptRunner::passes(int count) {
    // Checked once, before the first pass; later passes click without asking again.
    requireEnabled("btnStart");
    for (int pass = 0; pass < count; ++pass) {
        panel_.click("btnStart");
        // Leaving early is not a failure of this line. With a count of 5 and a box on the second
        // pass, Start is clicked twice and the next line may be an expect-message for that box.
        if (!session_.unanswered().empty() || session_.hasEnded())
            return;
    }
}

void ScriptRunner::runUntilStopped(std::chrono::milliseconds limit) {
    requireEnabled(kRunButton);
    // Set before the click, since the click returns only when the loop has ended.
    session_.setDeadline(session_.program().now() + limit);
    try {
        panel_.click(kRunButton);
    } catch (...) {
        // Cleared on this way out as well, so that the deadline does not run on into later work.
        session_.clearDeadline();
        throw;
    }
    // True means that the time ran out and Stop had to be clicked, which fails the line.
    if (session_.clearDeadline()) {
        throw LineFailure("the Run loop did not stop by itself within " +
                          std::to_string(limit.count()) + " ms; Stop was clicked");
    }
}

// The sweeps run until the time is up, when Stop is clicked; a Run that ends before (a message
// box) ends the line there.
void ScriptRunner::runWideband(std::chrono::milliseconds duration) {
    const Target run = requireEnabled(kWidebandRun);
    // Looked up before the loop starts, so the callback has its target ready when the time is up.
    const Target stop = target(kWidebandStop);
    // The callback holds `stop` by reference, so the deadline must be cleared before this function
    // leaves; both ways out do so.
    session_.setDeadline(session_.program().now() + duration,
                         [&stop] { stop.panel.click(stop.control); });
    try {
        run.panel.click(run.control);
    } catch (...) {
        session_.clearDeadline();
        throw;
    }
    // The result is ignored: here, unlike in runUntilStopped, reaching the deadline is the
    // expected end.
    session_.clearDeadline();
}

// Waits in slices so that events are handled meanwhile: 120 ms becomes waits of at most 50, 50 and
// 20 ms when each takes its full time. A wait that returns early only leads to another round, as
// the clock is read again.
void ScriptRunner::wait(std::chrono::milliseconds duration) {
    using namespace std::chrono;
    ScriptPlatform& program = session_.program();
    const auto end = program.now() + duration;
    for (auto now = program.now(); now < end; now = program.now()) {
        // Rounded up, so that 0.3 ms left asks for 1 ms; rounding down would ask for 0 and spin.
        // The limit of 50 also keeps the count within an int.
        const auto left = ceil<milliseconds>(end - now);
        session_.waitForEvents(static_cast<int>(std::min<milliseconds::rep>(left.count(), 50)));
    }
}

void ScriptRunner::expectMessage(const Command& command) {
    const std::optional<ScriptSession::Message> message = session_.answer();
    if (!message)
        throw LineFailure("no message box to answer");
    // Without a text on the line any message is accepted, and the title is not compared in either
    // case.
    if (command.hasText && message->text != command.text) {
        throw LineFailure("the message box says " + quote(message->text) + ", expected " +
                          quote(command.text));
    }
}

void ScriptRunner::savePng(const Command& command) {
    const std::filesystem::path path(command.text);
    try {
        session_.program().savePng(command.picture, path);
    } catch (const std::runtime_error& e) {
        throw LineFailure("cannot save " + quote(command.text) + ": " + e.what());
    }
    std::error_code ec;
    // The picture is already written, so failing to make the path absolute must not fail the line;
    // the path as given is printed instead.
    const std::filesystem::path shown = std::filesystem::absolute(path, ec);
    out_ << "saved the " << pictureName(command.picture) << " picture to "
         << (ec ? path : shown).string() << std::endl;
}

// The buttons held down follow the press and release lines; a move holds them, or the button
// the line names.
void ScriptRunner::mouse(const Command& command) {
    const MouseLine& line = command.mouse;
    const unsigned button = line.right ? automation::RightButton : automation::LeftButton;
    // Kept for each control from line to line, starting at no buttons. Pressing left, pressing
    // right and releasing left sends left, then both, then right as the buttons held.
    unsigned& held = heldButtons_[command.control];
    automation::MouseEvent event;
    switch (line.step) {
        case MouseStep::Press:
            event.action = automation::MouseAction::Press;
            event.button = button;
            held |= button;
            event.buttons = held;
            break;
        case MouseStep::Release:
            event.action = automation::MouseAction::Release;
            event.button = button;
            held &= ~button;
            event.buttons = held;
            break;
        case MouseStep::Move:
            event.action = automation::MouseAction::Move;
            // A button named on the move replaces the held ones for this event only; the record in
            // heldButtons_ is left as it was.
            event.buttons = line.buttonNamed ? button : held;
            break;
    }
    event.modifiers = (line.shift ? automation::ShiftModifier : automation::NoModifier) |
                      (line.ctrl ? automation::ControlModifier : automation::NoModifier);
    event.x = line.x;
    event.y = line.y;
    session_.program().mouse(command.control, event);
}

std::string describe(const std::string& fileName, int line, const std::string& reason) {
    return line > 0 ? fileName + ":" + std::to_string(line) + ": " + reason
                    : fileName + ": " + reason;
}

// Returns kExitInvalid when the check refuses the script, with nothing executed, and kExitFailed
// when a line fails while running. Printed values and saved paths go to `out`, the reason for a
// failure to `err`.
int runScript(const Script& script, PanelModel& panel, ScriptSession& session, std::ostream& out,
              std::ostream& err) {
    try {
        checkScript(script, panel);
    } catch (const ScriptError& e) {
        err << describe(script.fileName, e.line(), e.what()) << std::endl;
        return kExitInvalid;
    }
    ScriptRunner runner(panel, session, out);
    if (const std::optional<Failure> failure = runner.run(script)) {
        err << describe(script.fileName, failure->line, failure->reason) << std::endl;
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace velmora::script

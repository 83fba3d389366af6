// Makes docs/controls.md, the reference of every control a script can name, from the window's
// panel model and the script engine's own rules, and checks the file against it:
//   controls_reference           exit 0 when docs/controls.md is up to date, 1 when not
//   controls_reference --write   writes docs/controls.md anew
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "core/main_panel.h"
#include "ui/script/script_runner.h"

namespace {

using velmora::ControlKind;
using velmora::PanelControl;
using velmora::PanelModel;
namespace script = velmora::script;

// What the controls without a caption are for. Every such control needs a line here, and every
// line here needs its control, so that the reference cannot fall behind the window.
const std::map<std::string, std::string, std::less<>> kPurposes = {
    {"Text2", "the LO frequency in Hz"},
    {"Text5", "column caption of the 100K step buttons"},
    {"Text16", "column caption of the 10K step buttons"},
    {"Text15", "column caption of the 1K step buttons"},
    {"Text14", "column caption of the 100 step buttons"},
    {"Command4", "LO up 100 kHz"},
    {"Command9", "LO up 10 kHz"},
    {"Command7", "LO up 1 kHz"},
    {"Command5", "LO up 100 Hz"},
    {"Command14", "LO down 100 kHz"},
    {"Command10", "LO down 10 kHz"},
    {"Command8", "LO down 1 kHz"},
    {"Command6", "LO down 100 Hz"},
    {"Text4", "memory 1"},
    {"Text9", "memory 2"},
    {"Text10", "memory 3"},
    {"Text11", "memory 4"},
    {"Text18", "caption \"Start Freq\""},
    {"Text7", "the scan's start frequency in Hz"},
    {"Text20", "caption \"End Freq\""},
    {"Text8", "the scan's end frequency in Hz"},
    {"Text21", "caption \"Peak >\""},
    {"Text3", "the scan's threshold in dB"},
    {"Text19", "caption \"dB\""},
    {"Text12", "the attenuator setting"},
    {"Text17", "caption \"Harmonic Ck\" of X2 and X3"},
    {"Text1", "the message of the harmonic buttons"},
    {"Label15", "readout: the start frequency"},
    {"Label19", "readout: the peak's frequency and level"},
    {"Label7", "readout: the end frequency"},
    {"Label18", "readout: the cursor's frequency and level"},
    {"SweepProgress", "readout: how far a wide sweep has come, how long the last one took"},
    {"lblMarkers", "readout: the markers and their difference"},
    {"lblTraceRbw", "readout: the trace's RBW, shown while calibrated or measuring"},
    {"lblMeasure", "readout: channel power, occupied bandwidth, live minus reference"},
    {"PeakTable.txtCount", "how many peaks, 1 to 100"},
    {"PeakTable.txtThreshold", "the level the peaks are above, in the readouts' unit"},
    {"PeakTable.txtSeparation", "the hertz a peak lies at least from a stronger one"},
    {"PeakTable.lblPeaks", "readout: the peaks, strongest first"},
    {"DDSclock.Crystalfreq", "the crystal frequency in Hz"},
    {"DDSclock.DDSfreq", "the resulting DDS clock in Hz"},
    {"DDSclock.Label1", "the dialog's message line"},
    {"Wideband.lblReceiver", "readout: the receiver and its rate"},
    {"Wideband.txtStart", "the lower edge of the range in Hz"},
    {"Wideband.txtStop", "the upper edge of the range in Hz"},
    {"Wideband.txtCentre", "the centre of the range in Hz"},
    {"Wideband.txtSpan", "the width of the range in Hz"},
    {"Wideband.txtRbw", "the resolution bandwidth in Hz"},
    {"Wideband.lblPlan", "readout: the bins, the RBW and the hops of the last Run"},
};

// The hosted controls that are not part of the panel model.
const std::map<std::string, std::string, std::less<>> kHosted = {
    {"Corvane1", "the chart"},
    {"Nimbrel1", "the waterfall"},
};

// The switch has no default, so a compiler that checks switches over enums can point here when
// ControlKind gains a value. A kind that no case names comes out as "?".
std::string_view kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
            return "button";
        case ControlKind::CheckBox:
            return "check box";
        case ControlKind::OptionButton:
            return "option button";
        case ControlKind::TextBox:
            return "text box";
        case ControlKind::Label:
            return "label";
        case ControlKind::Frame:
            return "frame";
        case ControlKind::Menu:
            return "menu";
        case ControlKind::MenuItem:
            return "menu item";
    }
    return "?";
}

// A table cell: the caption exactly as an expect line reads it, or the purpose.
std::string captionCell(const PanelControl& control, const std::string& name,
                        std::set<std::string>& purposesUsed, std::ostream& problems) {
    // A caption wins over a purpose and leaves purposesUsed alone. A control that has both
    // therefore gets its kPurposes line reported at the end of reference().
    if (!control.caption.empty()) {
        std::string cell = "`\"";
        // A bare | would end the Markdown table cell, so it is escaped: the caption A|B becomes
        // `"A\|B"`. The other characters pass unchanged, leading blanks included, because an
        // expect line compares them too.
        for (const char c : control.caption)
            cell += c == '|' ? std::string("\\|") : std::string(1, c);
        return cell + "\"`";
    }
    const auto purpose = kPurposes.find(name);
    // The cell stays empty and the work goes on, so that one run lists every gap. The text in
    // problems keeps main() from writing or accepting the document.
    if (purpose == kPurposes.end()) {
        problems << name << " has no caption and no purpose in controls_reference.cpp\n";
        return {};
    }
    // Remembers the full name, dialog prefix included, because reference() compares this set with
    // the keys of kPurposes.
    purposesUsed.insert(name);
    return purpose->second;
}

// A control inside another shows the caption of its container, looked up in the same window.
// Without a container, menus and menu items belong to the menu bar and all other kinds to the
// window itself.
std::string containerCell(const PanelControl& control, const PanelModel& window) {
    if (!control.container.empty())
        return window.captionOf(control.container);
    return control.kind == ControlKind::Menu || control.kind == ControlKind::MenuItem ? "menu bar"
                                                                                      : "window";
}

// Puts ", " before a word once out holds something, so an empty list gives an empty string and a
// single word stands alone.
std::string join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words)
        out += (out.empty() ? "" : ", ") + word;
    return out;
}

// The lines that act on the control and the properties the others read, as the script engine
// allows them.
std::pair<std::string, std::string> scriptUse(const std::string& name, ControlKind kind) {
    std::vector<std::string> lines;
    for (const script::Verb verb : {script::Verb::Set, script::Verb::Click, script::Verb::Choose}) {
        // An empty refusal means that the engine allows the verb on this control; otherwise it
        // holds the reason. Asking the engine keeps the table in step with what a script may
        // really do.
        const std::string refused = script::refusal(name, kind, verb);
        // A control of a kind that clicks and yet refuses the click (Run) says why.
        const bool clicksAsAKind =
            verb == script::Verb::Click && script::refusal("", kind, verb).empty();
        // A refused verb is left out, except a click that the kind as such allows. The reason
        // begins with the control's name and a blank, which substr cuts off: for Command25, a name
        // of 9 characters, the text from index 10 on is kept, giving "not click: starts the Run
        // loop" and whatever follows. A refusal worded without the name in front would be cut in
        // the wrong place.
        if (refused.empty())
            lines.emplace_back(script::verbName(verb));
        else if (clicksAsAKind)
            lines.push_back("not click: " + refused.substr(name.size() + 1));
    }
    std::vector<std::string> properties;
    for (const script::Property property :
         {script::Property::Caption, script::Property::Text, script::Property::Value,
          script::Property::Checked, script::Property::Enabled}) {
        // Print stands here for expect and expect-match as well, since the document gives one list
        // of properties for all three.
        if (script::refusal(name, kind, script::Verb::Print, property).empty())
            properties.emplace_back(script::propertyName(property));
    }
    // A control that no line acts on shows "none", while one without readable properties gets an
    // empty cell.
    return {lines.empty() ? "none" : join(lines), join(properties)};
}

// Writes one row for each control in the order the panel model holds them, so reordering the model
// changes the document too. The prefix is empty for the main window and the dialog's name with a
// dot for a dialog.
void table(std::ostream& out, const PanelModel& window, const std::string& prefix,
           std::set<std::string>& purposesUsed, std::ostream& problems) {
    out << "| Name | Kind | Caption or purpose | In | Lines | Properties |\n"
           "|---|---|---|---|---|---|\n";
    for (const auto& control : window.controls()) {
        // The full name is the key for everything that follows: with the prefix "PeakTable." the
        // control txtCount is looked up as "PeakTable.txtCount", both in kPurposes and by the
        // engine.
        const std::string name = prefix + control->name;
        const auto [lines, properties] = scriptUse(name, control->kind);
        // The cells must keep the order of the header row above. captionCell also fills
        // purposesUsed and problems while the row is being written.
        out << "| `" << name << "` | " << kindName(control->kind) << " | "
            << captionCell(*control, name, purposesUsed, problems) << " | "
            << containerCell(*control, window) << " | " << lines << " | " << properties << " |\n";
    }
}

// Builds the whole document in memory and returns it even when something was wrong. The caller
// must look at problems before using the text.
std::string reference(std::ostream& problems) {
    std::ostringstream out;
    std::set<std::string> purposesUsed;
    out << "# Controls a script can name\n"
           "\n"
           "Every control of the main window and of its dialogs by the name a script line gives\n"
           "it ([Driving the window from a script](scripting.md)), with the lines that act on it\n"
           "and the properties that `print`, `expect` and `expect-match` read (`NAME.PROPERTY`).\n"
           "Captions are the design's, in quotes exactly as an `expect` line compares them.\n"
           "\n"
           "This file is made from the program's window and its script engine by\n"
           "`build/debug/bin/controls_reference --write`; a test fails when the two differ.\n";

    const std::unique_ptr<PanelModel> main = velmora::makeMainPanel();
    out << "\n## The main window\n\n";
    table(out, *main, "", purposesUsed, problems);

    // The dialogs come from the script engine's own list, so a new dialog gets its section without
    // a change here, but its controls without a caption need lines in kPurposes.
    for (const script::DialogWindow& dialog : script::scriptDialogs()) {
        const std::unique_ptr<PanelModel> design = dialog.design();
        out << "\n## The " << design->caption() << " dialog\n\n"
            << "Opened by `click " << dialog.opener << "`; its controls are named `" << dialog.name
            << ".NAME` and answer only while it is open.\n\n";
        table(out, *design, std::string(dialog.name) + ".", purposesUsed, problems);
    }

    out << "\n## The chart and the waterfall\n\n"
           "| Name | What | Lines |\n"
           "|---|---|---|\n";
    // The names come from the engine, so a control that starts to take mouse lines is reported
    // until kHosted describes it.
    for (const char* name : script::mouseControls()) {
        const auto what = kHosted.find(name);
        if (what == kHosted.end())
            problems << name << " takes mouse lines but has no line in kHosted\n";
        else
            out << "| `" << name << "` | " << what->second << " | mouse |\n";
    }
    // These sizes are plain text, not read from the panel model, so a change of the chart's first
    // size has to be made here by hand.
    out << "\nA mouse line's X and Y are pixels of the control. On a screen of device pixel "
           "ratio 2\n(`QT_SCALE_FACTOR=2`) the chart draws at the screen's own pixels, twice its "
           "logical size\n(1024 x 522 at the first size), and its X and Y are those pixels; the "
           "waterfall keeps its\nlogical size.\n";

    // Must come after all the tables, because they fill purposesUsed. It catches a control that
    // was removed or renamed, and one that has gained a caption and no longer needs its purpose.
    for (const auto& [name, purpose] : kPurposes) {
        if (purposesUsed.count(name) == 0)
            problems << name << " has a purpose in controls_reference.cpp but no such control\n";
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    const bool write = argc == 2 && std::string_view(argv[1]) == "--write";
    // Any other argument ends with 2, so a mistyped --write is not taken for a check and cannot be
    // mixed up with the 1 of an outdated document.
    if (argc > 1 && !write) {
        std::cerr << "usage: controls_reference [--write]\n";
        return 2;
    }
    std::ostringstream problems;
    const std::string text = reference(problems);
    // Applies to both modes: with a gap in the tables nothing is written, and the check fails even
    // if the file matches.
    if (!problems.str().empty()) {
        std::cerr << problems.str();
        return 1;
    }
    const std::string path = VELMORA_CONTROLS_DOC;
    if (write) {
        // Binary mode keeps each line end as a single \n on every platform; the check below reads
        // in binary too, so both sides compare byte for byte. The unnamed stream is closed at the
        // end of this statement, before the message is printed.
        std::ofstream(path, std::ios::binary) << text;
        std::cout << "wrote " << path << '\n';
        return 0;
    }
    // A file that cannot be opened yields no characters. The empty string differs from the text,
    // which begins with a heading, so a missing document is reported like an outdated one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream current;
    current << in.rdbuf();
    if (current.str() != text) {
        std::cerr << path
                  << " does not describe the window's controls as they are: make it anew with "
                     "controls_reference --write\n";
        return 1;
    }
    return 0;
}

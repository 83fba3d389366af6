#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::script {

// What one line of a script does.
enum class Verb {
    Set,              // set NAME TEXT: a text box's text
    Click,            // click NAME: a button, check box, option or menu item
    Choose,           // choose NAME FILE|cancel: a menu item whose file dialog gets FILE
    Start,            // start [N]: N passes, Start clicked N times (default 1)
    RunUntilStopped,  // run-until-stopped LIMIT: Run, until the loop stops by itself
    RunWideband,      // run-wideband DURATION: the wideband dialog's Run, then its Stop
    Wait,             // wait DURATION: events run meanwhile
    Print,            // print NAME.PROPERTY
    Expect,           // expect NAME.PROPERTY TEXT: the text must be equal
    ExpectMatch,      // expect-match NAME.PROPERTY PATTERN: * any text, ? any one character
    ExpectMessage,    // expect-message [TEXT]: answers the oldest unanswered message box
    SavePng,          // save-png window|chart|waterfall FILE
    Mouse,            // mouse NAME press|move|release X Y [left|right] [shift|ctrl]...
    Measure,          // measure NAME [ARGUMENT]: prints a measurement of the trace shown
    Calibrate,        // calibrate DBM: Misc > Calibrate... answered with DBM
};

enum class Property { Caption, Text, Value, Enabled, Checked };

enum class Picture { Window, Chart, Waterfall };

enum class MouseStep { Press, Move, Release };

// What a mouse line does at control pixel (x, y), which may lie outside the control.
struct MouseLine {
    MouseStep step = MouseStep::Press;
    int x = 0;
    int y = 0;
    bool right = false;        // the right button; else the left
    bool buttonNamed = false;  // a move line that names the button it holds
    bool shift = false;
    bool ctrl = false;
};

// One line of a script that does something.
struct Command {
    int line = 0;
    Verb verb = Verb::Click;
    std::string control;                    // set, click, choose, print, expect, expect-match
    Property property = Property::Caption;  // print, expect, expect-match
    std::string text;      // set, expect, expect-match, expect-message, choose (file)
    bool hasText = false;  // expect-message with a text
    bool cancel = false;   // choose ... cancel
    int count = 1;         // start
    std::chrono::milliseconds duration{0};  // wait, run-until-stopped
    Picture picture = Picture::Window;      // save-png
    MouseLine mouse;                        // mouse (control: the hosted control)
    std::string measurement;                // measure: its name (text: its argument)
};

struct Script {
    std::string fileName;  // as the error reports name it
    std::vector<Command> commands;
};

// A line that cannot be run; line 0 stands for the script as a whole (a file that cannot be
// read).
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& reason) : std::runtime_error(reason), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

// The words of one line: separated by blanks or tabs; a double-quoted word may hold blanks,
// commas and the escapes \" \\ \n \r \t; a # at the start of a word begins a comment.
// Raises std::invalid_argument saying what is wrong with the quoting.
std::vector<std::string> splitWords(std::string_view line);

// Raises ScriptError for the first line that is not a valid command.
Script parseScript(std::string_view text, std::string fileName);
// Reads and parses a script file; a file that cannot be read is a ScriptError of line 0.
Script readScript(const std::filesystem::path& path);

// The name of a verb, property or picture as a script writes it.
std::string_view verbName(Verb verb);
std::string_view propertyName(Property property);
std::string_view pictureName(Picture picture);

// A text as a script writes it: always quoted, with the escapes splitWords reads.
std::string quote(std::string_view text);

// Whether `text` matches a pattern in which * stands for any text and ? for one character.
bool matchesPattern(std::string_view text, std::string_view pattern);

}  // namespace velmora::script

/*
 * Turns script text into a list of checked commands, line by line: a line is split into words, the
 * first word picks a row of the verb table, the argument count is checked against that row, and
 * the arguments are then converted. The helpers report trouble as std::invalid_argument without
 * knowing the line; the loop over the lines adds the number and rethrows it as ScriptError, so the
 * first bad line ends the parse. The name functions serve both directions, since the parser
 * recognises properties and pictures by comparing with them.
 */
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "numtext/numtext.h"
#include "text/excerpt.h"
#include "ui/script/script.h"

namespace velmora::script {

namespace {

// The carriage return counts as a blank so that a file with CRLF line ends leaves none on the last
// word of a line.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Gets the character after a backslash and gives the one it stands for. An unknown escape is an
// error and is not passed through, so a path in quotes must double its backslashes.
char escaped(char c) {
    switch (c) {
        case '"':
        case '\\':
            return c;
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            throw std::invalid_argument("bad quoting: unknown escape \\" +
                                        text::escaped(std::string_view(&c, 1)));
    }
}

// The argument limits do not count the verb itself. The usage text is what the user sees when the
// count is wrong, so it has to change together with the limits.
struct VerbForm {
    std::string_view name;
    Verb verb;
    size_t minArgs;
    size_t maxArgs;
    std::string_view usage;
};

// What a measure line may name.
constexpr std::string_view kMeasurements[] = {"rbw",           "level", "noise",
                                              "channel-power", "obw",   "peaks"};

// Both verbForm and verbName search this table, so a new verb needs a row here as well as a case
// in parseCommand. For mouse the 4 required arguments are name, action, x and y; the 3 optional
// ones are a button and two keys.
constexpr VerbForm kVerbs[] = {
    {"set", Verb::Set, 2, 2, "set NAME TEXT"},
    {"click", Verb::Click, 1, 1, "click NAME"},
    {"choose", Verb::Choose, 2, 2, "choose NAME FILE|cancel"},
    {"start", Verb::Start, 0, 1, "start [PASSES]"},
    {"run-until-stopped", Verb::RunUntilStopped, 1, 1, "run-until-stopped LIMIT"},
    {"run-wideband", Verb::RunWideband, 1, 1, "run-wideband DURATION"},
    {"wait", Verb::Wait, 1, 1, "wait DURATION"},
    {"print", Verb::Print, 1, 1, "print NAME.PROPERTY"},
    {"expect", Verb::Expect, 2, 2, "expect NAME.PROPERTY TEXT"},
    {"expect-match", Verb::ExpectMatch, 2, 2, "expect-match NAME.PROPERTY PATTERN"},
    {"expect-message", Verb::ExpectMessage, 0, 1, "expect-message [TEXT]"},
    {"save-png", Verb::SavePng, 2, 2, "save-png window|chart|waterfall FILE"},
    {"mouse", Verb::Mouse, 4, 7, "mouse NAME press|move|release X Y [left|right] [shift|ctrl]..."},
    {"measure", Verb::Measure, 1, 2,
     "measure rbw|level A|noise A|channel-power|obw [PERCENT]|peaks [COUNT]"},
    {"calibrate", Verb::Calibrate, 1, 1, "calibrate DBM"},
};

constexpr Property kProperties[] = {Property::Caption, Property::Text, Property::Value,
                                    Property::Enabled, Property::Checked};
constexpr Picture kPictures[] = {Picture::Window, Picture::Chart, Picture::Waterfall};

// The reference points into the static table, so it stays valid after the call. The match is
// exact, letter case included.
const VerbForm& verbForm(const std::string& word) {
    for (const VerbForm& form : kVerbs) {
        if (form.name == word)
            return form;
    }
    throw std::invalid_argument("unknown verb " + text::excerpt(word));
}

// A whole number from 1 to `max` written in plain digits.
long long wholeNumber(std::string_view text, long long max, const std::string& what) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars skips no blanks and takes no plus sign, and it stops at the first character that
    // is not a digit. For "12x" it reads 12 but leaves ptr at the x, so the comparison with end
    // rejects it; a number too large for long long comes back as an error code.
    if (text.empty() || ec != std::errc() || ptr != end || value < 1 || value > max) {
        throw std::invalid_argument(what + " " + text::excerpt(text) +
                                    " is not a whole number from 1 to " + std::to_string(max));
    }
    return value;
}

// Milliseconds, or seconds with an "s" after the number ("ms" may be written too); at most a day.
std::chrono::milliseconds duration(std::string_view text) {
    constexpr long long kDayMs = 24LL * 3600 * 1000;
    long long scale = 1;
    std::string_view number = text;
    // "ms" must be tested before "s": 500ms ends in both, and the other order would leave "500m"
    // as the number.
    if (text.ends_with("ms")) {
        number.remove_suffix(2);
    } else if (text.ends_with("s")) {
        number.remove_suffix(1);
        scale = 1000;
    }
    long long value = 0;
    const char* end = number.data() + number.size();
    const auto [ptr, ec] = std::from_chars(number.data(), end, value);
    // The limit is divided by the scale instead of multiplying the value first, so a huge number
    // cannot overflow. For seconds it is 86400000 / 1000 = 86400, so 86400s passes and 86401s does
    // not. Zero is allowed.
    if (number.empty() || ec != std::errc() || ptr != end || value < 0 || value > kDayMs / scale) {
        throw std::invalid_argument(
            "duration " + text::excerpt(text) +
            " is not milliseconds (500, 500ms) or seconds (2s) up to a day");
    }
    return std::chrono::milliseconds(value * scale);
}

void controlAndProperty(std::string_view word, Command& command) {
    // The last dot separates the property, because a control's name may hold dots itself:
    // "Dialog.Text1.text" gives the control "Dialog.Text1" and the property "text". A dot in front
    // leaves no name and is refused.
    const size_t dot = word.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        throw std::invalid_argument(
            text::excerpt(word) + " is not NAME.PROPERTY (caption, text, value, enabled, checked)");
    }
    command.control = std::string(word.substr(0, dot));
    const std::string_view property = word.substr(dot + 1);
    for (Property p : kProperties) {
        if (propertyName(p) == property) {
            command.property = p;
            return;
        }
    }
    throw std::invalid_argument("unknown property " + text::excerpt(property) +
                                " (caption, text, value, enabled, checked)");
}

// A pixel coordinate: a whole number, negative ones too (a held button follows the mouse out of
// the control).
int coordinate(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The bounds are those of a signed 16-bit number; text after the digits is refused, as in
    // wholeNumber.
    if (text.empty() || ec != std::errc() || ptr != end || value < -32768 || value > 32767) {
        throw std::invalid_argument("coordinate " + text::excerpt(text) +
                                    " is not a whole number from -32768 to 32767");
    }
    return value;
}

// mouse NAME press|move|release X Y [left|right] [shift|ctrl]...
MouseLine mouseLine(const std::vector<std::string>& words) {
    // Words 2 to 4 can be read without a check because parseCommand has already made sure of at
    // least four arguments after the verb.
    MouseLine line;
    if (words[2] == "press") {
        line.step = MouseStep::Press;
    } else if (words[2] == "move") {
        line.step = MouseStep::Move;
    } else if (words[2] == "release") {
        line.step = MouseStep::Release;
    } else {
        throw std::invalid_argument("unknown mouse action " + text::excerpt(words[2]) +
                                    " (press, move or release)");
    }
    line.x = coordinate(words[3]);
    line.y = coordinate(words[4]);
    // The button is optional and may stand only here, before the keys. buttonNamed records that it
    // was written, because a move with "left" and a move without a button would otherwise both
    // have right == false.
    size_t i = 5;
    if (i < words.size() && (words[i] == "left" || words[i] == "right")) {
        line.right = words[i] == "right";
        line.buttonNamed = true;
        ++i;
    }
    for (; i < words.size(); ++i) {
        // A word other than "shift" binds to the ctrl flag for the moment; the test below then
        // refuses it unless it really is "ctrl". A flag that is already true means a repeated key,
        // so "shift shift" fails on the second word.
        bool& key = words[i] == "shift" ? line.shift : line.ctrl;
        if ((words[i] != "shift" && words[i] != "ctrl") || key) {
            throw std::invalid_argument(text::excerpt(words[i]) +
                                        " is not a button (left, right) followed by keys "
                                        "(shift, ctrl), each once");
        }
        key = true;
    }
    return line;
}

// Needs at least one word, which parseScript ensures by skipping empty lines. The count check
// comes before the switch, so each case may index the arguments its verb requires; optional ones
// are read only after looking at args. The line number is left for the caller to fill in.
Command parseCommand(const std::vector<std::string>& words) {
    const VerbForm& form = verbForm(words[0]);
    const size_t args = words.size() - 1;
    if (args < form.minArgs || args > form.maxArgs)
        throw std::invalid_argument("wrong number of arguments: " + std::string(form.usage));
    Command command;
    command.verb = form.verb;
    switch (form.verb) {
        case Verb::Set:
            command.control = words[1];
            command.text = words[2];
            break;
        case Verb::Click:
            command.control = words[1];
            break;
        case Verb::Choose:
            command.control = words[1];
            // splitWords drops the quotes, so "cancel" in quotes means the same as the bare word.
            command.cancel = words[2] == "cancel";
            if (!command.cancel && words[2].empty())
                throw std::invalid_argument("choose needs a file name or cancel");
            command.text = words[2];
            break;
        case Verb::Start:
            // Without an argument the count keeps its default of 1. The upper limit of a million
            // makes the narrowing to int lossless.
            if (args == 1)
                command.count = static_cast<int>(wholeNumber(words[1], 1000000, "pass count"));
            break;
        case Verb::RunUntilStopped:
        case Verb::RunWideband:
        case Verb::Wait:
            command.duration = duration(words[1]);
            break;
        case Verb::Print:
            controlAndProperty(words[1], command);
            break;
        case Verb::Expect:
        case Verb::ExpectMatch:
            controlAndProperty(words[1], command);
            command.text = words[2];
            break;
        case Verb::ExpectMessage:
            // Keeps a bare expect-message apart from one with an empty text in quotes: both leave
            // text empty, but only the second sets hasText.
            command.hasText = args == 1;
            if (command.hasText)
                command.text = words[1];
            break;
        case Verb::SavePng: {
            bool known = false;
            for (Picture p : kPictures) {
                if (pictureName(p) == words[1]) {
                    command.picture = p;
                    known = true;
                }
            }
            if (!known) {
                throw std::invalid_argument("unknown picture " + text::excerpt(words[1]) +
                                            " (window, chart or waterfall)");
            }
            if (words[2].empty())
                throw std::invalid_argument("save-png needs a file name");
            command.text = words[2];
            break;
        }
        case Verb::Mouse:
            command.control = words[1];
            command.mouse = mouseLine(words);
            break;
        case Verb::Measure:
            // Only the measurement's name is checked at this point; its argument is passed on as
            // written.
            if (std::find(std::begin(kMeasurements), std::end(kMeasurements), words[1]) ==
                std::end(kMeasurements)) {
                throw std::invalid_argument("unknown measurement " + text::excerpt(words[1]) +
                                            " (rbw, level, noise, channel-power, obw, peaks)");
            }
            command.measurement = words[1];
            if (args == 2)
                command.text = words[2];
            break;
        case Verb::Calibrate:
            // The number is parsed only to refuse bad input early; the command carries the text
            // itself, not the parsed value.
            if (!numtext::parseNumber(words[1]))
                throw std::invalid_argument(
                    "calibrate needs the true level in dBm, for example -30");
            command.text = words[1];
            break;
    }
    return command;
}

}  // namespace

// Each turn of the outer loop skips blanks and then reads one word, until the line or its content
// ends. A line that is blank or only a comment gives an empty list.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        // Tested only where a word would begin, so a#b is one word and a # inside quotes is plain
        // text.
        if (i == line.size() || line[i] == '#')
            return words;
        std::string word;
        // A quoted word is added even when it is empty, so set NAME "" has its two arguments.
        if (line[i] == '"') {
            ++i;
            while (true) {
                if (i == line.size())
                    throw std::invalid_argument("bad quoting: the quote is not closed");
                const char c = line[i++];
                if (c == '"')
                    break;
                if (c == '\\') {
                    // A backslash as the last character has nothing to escape, and reading on
                    // would run past the end of the line.
                    if (i == line.size())
                        throw std::invalid_argument("bad quoting: the quote is not closed");
                    word += escaped(line[i++]);
                } else {
                    word += c;
                }
            }
            // Refuses "a"b, which could be read as one word or as two.
            if (i < line.size() && !isBlank(line[i]))
                throw std::invalid_argument("bad quoting: a blank must follow a closing quote");
        } else {
            while (i < line.size() && !isBlank(line[i])) {
                if (line[i] == '"')
                    throw std::invalid_argument("bad quoting: a quote inside a word");
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
}

Script parseScript(std::string_view text, std::string fileName) {
    Script script;
    script.fileName = std::move(fileName);
    int number = 0;
    size_t begin = 0;
    // With <= a text that ends in a newline gets one more, empty line, which yields no command.
    // For "a\nb" (size 3) begin goes 0, 2, 4: the last line ends at the size, and begin then
    // passes it and stops the loop.
    while (begin <= text.size()) {
        // find gives npos when no newline is left; min turns that into the end of the text.
        const size_t end = std::min(text.find('\n', begin), text.size());
        const std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        ++number;
        // begin and number have already moved on, so the continue below is enough to skip a line,
        // and skipped lines still count in the numbers reported.
        try {
            const std::vector<std::string> words = splitWords(line);
            if (words.empty())
                continue;
            Command command = parseCommand(words);
            command.line = number;
            script.commands.push_back(std::move(command));
        } catch (const std::invalid_argument& e) {
            throw ScriptError(number, e.what());
        }
    }
    return script;
}

Script readScript(const std::filesystem::path& path) {
    // The error_code form does not throw. A path that does not exist simply counts as no folder,
    // and opening it below gives the reason.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw ScriptError(0, "cannot read the script: it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ScriptError(0, std::string("cannot read the script: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    // Asks the input stream, not the string stream: inserting an empty file's buffer sets the fail
    // bit on text, though nothing went wrong. An empty file thus becomes a script without
    // commands.
    if (in.bad())
        throw ScriptError(0, "cannot read the script");
    // The temporary string lives until parseScript returns, and the commands hold their own copies
    // of the words, so no view into it remains.
    return parseScript(text.str(), path.string());
}

std::string_view verbName(Verb verb) {
    for (const VerbForm& form : kVerbs) {
        if (form.verb == verb)
            return form.name;
    }
    return {};
}

// controlAndProperty compares against these words, so changing one changes what scripts may write,
// too. A new property also needs an entry in kProperties, or the parser will not find it.
std::string_view propertyName(Property property) {
    switch (property) {
        case Property::Caption:
            return "caption";
        case Property::Text:
            return "text";
        case Property::Value:
            return "value";
        case Property::Enabled:
            return "enabled";
        case Property::Checked:
            return "checked";
    }
    return {};
}

std::string_view pictureName(Picture picture) {
    switch (picture) {
        case Picture::Window:
            return "window";
        case Picture::Chart:
            return "chart";
        case Picture::Waterfall:
            return "waterfall";
    }
    return {};
}

// The inverse of splitWords for one word: the five characters escaped here are exactly those its
// escapes can produce, and other characters pass unchanged in both directions. A tab, for example,
// becomes a backslash and a t, so the result stays on one line.
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + '"';
}

// Iterative, with one point to go back to at the last star: linear in practice, never
// exponential.
bool matchesPattern(std::string_view text, std::string_view pattern) {
    size_t t = 0;
    size_t p = 0;
    // npos means that there is no star to go back to. Otherwise starP is its place in the pattern
    // and starT the first text character it does not yet cover.
    size_t starP = std::string_view::npos;
    size_t starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (starP != std::string_view::npos) {
            // After a mismatch the star takes one character more and the rest of the pattern is
            // tried again from there. With "a*bd" on "abcbd" the star first covers nothing and
            // "bd" fails at the c; it then grows to "b" and to "bc", after which "bd" fits.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern must be able to match nothing: "ab" fits
    // "ab*" but not "ab?".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace velmora::script

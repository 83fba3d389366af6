/*
 * Checks how script text becomes commands, from splitting one line into words to reading a whole
 * file, and also the quoting and pattern matching that go with it. Most tests run a local table of
 * cases through one function and print the case that failed. The tables of errors call the
 * function in a try block, fail if it returns, and look for a piece of the message, so the wording
 * around that piece may change. Splitting reports bad quoting as std::invalid_argument, while
 * parsing and reading throw ScriptError, which also carries a line number. The tests share no
 * state, and only the ReadScript ones use the file system.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ui/script/script.h"

namespace {

using velmora::script::Command;
using velmora::script::MouseStep;
using velmora::script::parseScript;
using velmora::script::Picture;
using velmora::script::Property;
using velmora::script::ScriptError;
using velmora::script::splitWords;
using velmora::script::Verb;
using Words = std::vector<std::string>;

// Quotes protect blanks, commas and #, and "" still counts as a word. Outside quotes a # ends the
// line, so a stray quote in a comment does no harm. A carriage return at the end is dropped, which
// lets files with Windows line ends through.
TEST(SplitWords, QuotingKeepsBlanksAndCommas) {
    // In the raw literals the backslashes reach splitWords as typed: the \n in the fifth case is
    // two characters, which must come back as one newline.
    const struct {
        const char* line;
        Words words;
    } cases[] = {
        {R"(set Text2 "24,456,897")", {"set", "Text2", "24,456,897"}},
        {R"(expect Option18.caption " 768 KHz")", {"expect", "Option18.caption", " 768 KHz"}},
        {"  click\tbtnStart  ", {"click", "btnStart"}},
        {R"(set Text2 "")", {"set", "Text2", ""}},
        {R"(x "a \"b\" \\ c\n")", {"x", "a \"b\" \\ c\n"}},
        {R"(click btnStart # and a comment "with a quote)", {"click", "btnStart"}},
        {R"(set Text2 "#1" #2)", {"set", "Text2", "#1"}},
        {"   # only a comment", {}},
        {"", {}},
        {"click btnStart\r", {"click", "btnStart"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitWords(c.line), c.words) << c.line;
}

// The second case stops right after a backslash, where no character is left to escape. It has to
// be reported as an open quote and not read past the end of the line.
TEST(SplitWords, BadQuotingSaysWhat) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {R"(set Text2 "24,456)", "the quote is not closed"},
        {R"(set Text2 "ends in a backslash\)", "the quote is not closed"},
        {R"(set Text2 ab"c")", "a quote inside a word"},
        {R"(set Text2 "abc"d)", "a blank must follow a closing quote"},
        {R"(set Text2 "\q")", "unknown escape \\q"},
    };
    for (const auto& c : cases) {
        try {
            splitWords(c.line);
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.line << ": " << e.what();
        }
    }
}

TEST(ParseScript, CommandsKeepTheirLineNumbersPastCommentsAndBlankLines) {
    const auto script = parseScript(
        "# tune\n"
        "set Text2 \"7,000,000\"\r\n"
        "\n"
        "click Option18\n"
        "choose menuSaveFile \"trace 1.csv\"\n"
        "choose menuLoadFile cancel\n"
        "start\n"
        "start 12\n"
        "run-until-stopped 30s\n"
        "wait 250\n"
        "wait 250ms\n"
        "print Label19.caption\n"
        "expect Check5.value 1\n"
        "expect-match Label19.caption \"7,0?0,000 Hz *\"\n"
        "expect-message\n"
        "expect-message \"Wave input device did not open!\"\n"
        "save-png waterfall out.png\n",
        "t.script");
    // A wrong count must end the test here, since the bare pointer below is indexed up to 14
    // without a check.
    ASSERT_EQ(script.commands.size(), 15u);
    const Command* c = script.commands.data();
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].verb, Verb::Set);
    EXPECT_EQ(c[0].control, "Text2");
    EXPECT_EQ(c[0].text, "7,000,000");
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[1].verb, Verb::Click);
    EXPECT_EQ(c[2].text, "trace 1.csv");
    // The word cancel in place of a file name sets a flag, so whoever runs the command need not
    // compare the text.
    EXPECT_FALSE(c[2].cancel);
    EXPECT_TRUE(c[3].cancel);
    // A start without a number means one pass.
    EXPECT_EQ(c[4].count, 1);
    EXPECT_EQ(c[5].count, 12);
    EXPECT_EQ(c[6].verb, Verb::RunUntilStopped);
    EXPECT_EQ(c[6].duration, std::chrono::seconds(30));
    // A duration without a unit is in milliseconds, so 250 and 250ms come out the same.
    EXPECT_EQ(c[7].duration, std::chrono::milliseconds(250));
    EXPECT_EQ(c[8].duration, std::chrono::milliseconds(250));
    EXPECT_EQ(c[9].control, "Label19");
    EXPECT_EQ(c[9].property, Property::Caption);
    EXPECT_EQ(c[10].property, Property::Value);
    EXPECT_EQ(c[10].text, "1");
    EXPECT_EQ(c[11].verb, Verb::ExpectMatch);
    // hasText tells an expect-message without an argument from one that was given a text; an empty
    // text alone could not show the difference.
    EXPECT_FALSE(c[12].hasText);
    EXPECT_TRUE(c[13].hasText);
    EXPECT_EQ(c[13].text, "Wave input device did not open!");
    EXPECT_EQ(c[14].picture, Picture::Waterfall);
    EXPECT_EQ(c[14].line, 17);
}

// Numbers are checked for range as well as form: 0 passes and 100000s are refused although both
// are written properly.
TEST(ParseScript, TheFirstBadLineIsReportedWithItsNumber) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"press btnStart", "unknown verb \"press\""},
        {"click", "wrong number of arguments: click NAME"},
        {"click btnStart btnStop", "wrong number of arguments: click NAME"},
        {"set Text2 24,456,897 Hz", "wrong number of arguments: set NAME TEXT"},
        {"set Text2 \"24,456", "bad quoting"},
        {"start 0", "pass count \"0\" is not a whole number"},
        {"start many", "pass count \"many\""},
        {"wait -5", "duration \"-5\""},
        {"wait 5min", "duration \"5min\""},
        {"wait 100000s", "duration \"100000s\""},
        {"print Label19", "\"Label19\" is not NAME.PROPERTY"},
        {"expect Label19.colour red", "unknown property \"colour\""},
        {"save-png screen a.png", "unknown picture \"screen\""},
        {"save-png chart \"\"", "save-png needs a file name"},
        {"choose menuLoadFile \"\"", "choose needs a file name or cancel"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("click btnStart\n# fine so far\n\n") + c.line + "\n";
        try {
            parseScript(text, "t.script");
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), 4) << c.line;
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.line << ": " << e.what();
        }
    }
}

// An offending word is quoted short and escaped: a NUL byte once cut the message short, and a
// huge word was repeated whole.
TEST(ParseScript, ErrorsQuoteAShortEscapedPieceOfTheWord) {
    // The lines are std::string because the first one holds a NUL byte. Its length of 8 is given
    // explicitly, as the text would otherwise end after the 5. The last case has a million digits,
    // of which the message may show 32, followed by dots outside the quotes.
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {std::string("wait 5\0s", 8), R"(duration "5\x00s" is not)"},
        {"start \x1B[31m", R"(pass count "\x1B[31m" is not)"},
        {"set Text2 \"\\\x01\"", R"(unknown escape \\x01)"},
        {"wait " + std::string(1'000'000, '9'),
         "duration \"" + std::string(32, '9') + "\"... is not"},
    };
    for (const auto& c : cases) {
        try {
            parseScript(c.line, "t.script");
            // Cut to 40 characters so that the case with a million digits does not flood the
            // output.
            ADD_FAILURE() << "no error for " << c.line.substr(0, 40);
        } catch (const ScriptError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            // Finding the short piece does not prove that the whole word is absent from the rest
            // of the message; the limit on the length does.
            EXPECT_LT(what.size(), 200u);
        }
    }
}

TEST(ReadScript, AFileThatCannotBeReadIsAnErrorOfTheWholeScript) {
    const auto missing = std::filesystem::temp_directory_path() / "velmora-no-such.script";
    // Clears away a file left under this name. Removing one that does not exist is not an error.
    std::filesystem::remove(missing);
    try {
        velmora::script::readScript(missing);
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 0);
    }
    // On Linux a directory can be opened for reading and fails only when it is read, so this
    // covers a failure that a check of the opening alone would miss.
    EXPECT_THROW(velmora::script::readScript(std::filesystem::temp_directory_path()), ScriptError);
}

TEST(ReadScript, NamesTheScriptByItsPath) {
    // The process id keeps test runs going on at the same time from using the same file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmora-read-" + std::to_string(::getpid()) + ".script");
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // readScript opens it.
    std::ofstream(path) << "click btnStart\n";
    const auto script = velmora::script::readScript(path);
    // Removed before the checks, so that a failed one does not leave the file behind.
    std::filesystem::remove(path);
    EXPECT_EQ(script.fileName, path.string());
    ASSERT_EQ(script.commands.size(), 1u);
}

// quote and splitWords must stay inverse to each other. The x in front makes the quoted text the
// second word, and the count of two also shows that an empty text is not lost.
TEST(Quoted, WritesWhatSplitWordsReadsBack) {
    for (const std::string text : {"", " 768 KHz", "a \"b\" \\c", "two\nlines\r\t"}) {
        const Words words = splitWords("x " + velmora::script::quote(text));
        ASSERT_EQ(words.size(), 2u);
        EXPECT_EQ(words[1], text);
    }
}

// The pattern has to cover the whole text, so "ab" does not match "abc". A star may stand for
// nothing, a question mark may not. The last case has no match, and its many stars would make a
// matcher that goes back into each of them try a huge number of splits before giving up.
TEST(MatchesPattern, StarIsAnyTextAndQuestionMarkOneCharacter) {
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"7,010,000 Hz  -30.12 dB", "7,010,000 Hz  -3?.?? dB", true},
        {"7,010,000 Hz  -40.12 dB", "7,010,000 Hz  -3?.?? dB", false},
        {"7,010,000 Hz  -30.12 dB", "7,010,000 Hz *", true},
        {"7,010,000 Hz  -30.12 dB", "*Hz*dB", true},
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"", "*", true},
        {"", "?", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velmora::script::matchesPattern(c.text, c.pattern), c.matches)
            << c.text << " ~ " << c.pattern;
    }
}

// Coordinates may be negative, and 32767 is still accepted.
TEST(ParseScript, MouseLinesNameTheControlActionPixelButtonAndKeys) {
    const auto script = parseScript(
        "mouse Corvane1 press 256 100\n"
        "mouse Corvane1 move -12 32767\n"
        "mouse Nimbrel1 release 3 -4 right shift ctrl\n"
        "mouse Nimbrel1 move 0 0 left ctrl\n",
        "t.script");
    ASSERT_EQ(script.commands.size(), 4u);
    const Command* c = script.commands.data();
    EXPECT_EQ(c[0].verb, Verb::Mouse);
    EXPECT_EQ(c[0].control, "Corvane1");
    EXPECT_EQ(c[0].mouse.step, MouseStep::Press);
    EXPECT_EQ(c[0].mouse.x, 256);
    EXPECT_EQ(c[0].mouse.y, 100);
    EXPECT_FALSE(c[0].mouse.right);
    EXPECT_FALSE(c[0].mouse.buttonNamed);
    EXPECT_EQ(c[1].mouse.step, MouseStep::Move);
    EXPECT_EQ(c[1].mouse.x, -12);
    EXPECT_EQ(c[1].mouse.y, 32767);
    EXPECT_EQ(c[2].mouse.step, MouseStep::Release);
    EXPECT_TRUE(c[2].mouse.right);
    EXPECT_TRUE(c[2].mouse.buttonNamed);
    EXPECT_TRUE(c[2].mouse.shift);
    EXPECT_TRUE(c[2].mouse.ctrl);
    // An explicit left gives the same right == false as no button at all; only buttonNamed tells
    // the two apart.
    EXPECT_TRUE(c[3].mouse.buttonNamed);
    EXPECT_FALSE(c[3].mouse.right);
    EXPECT_FALSE(c[3].mouse.shift);
    EXPECT_TRUE(c[3].mouse.ctrl);
}

// A button counts only directly after the coordinates, so left is refused once shift has been
// read. A key may be given once, and a second ctrl gets the same message as an unknown word. The
// coordinate 40000 is a whole number but out of range.
TEST(ParseScript, BadMouseLinesSayWhat) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"mouse Corvane1 press 1", "wrong number of arguments: mouse NAME press|move|release"},
        {"mouse Corvane1 click 1 2", "unknown mouse action \"click\""},
        {"mouse Corvane1 press 1.5 2", "coordinate \"1.5\" is not a whole number"},
        {"mouse Corvane1 press 1 40000", "coordinate \"40000\""},
        {"mouse Corvane1 press 1 2 middle", "\"middle\" is not a button"},
        {"mouse Corvane1 press 1 2 shift left", "\"left\" is not a button"},
        {"mouse Corvane1 press 1 2 ctrl ctrl", "\"ctrl\" is not a button"},
    };
    for (const auto& c : cases) {
        try {
            parseScript(c.line, "t.script");
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.line << ": " << e.what();
        }
    }
}

}  // namespace

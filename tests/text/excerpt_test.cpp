/*
 * Pins down how text::excerpt quotes a word and when text::name leaves one bare. Quoting escapes
 * quotes, backslashes, control bytes and bytes that are not valid UTF-8, and cuts a long word
 * after a number of characters. A name takes the same quoted form when it is empty, too long, or
 * holds a space or a control byte.
 */
#include "text/excerpt.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(Excerpt, EscapesWhatIsNotPrintableText) {
    // The s suffix on the nul case keeps the bytes after \0, which a plain literal would lose on
    // becoming a std::string.
    const struct {
        std::string word;
        std::string quoted;
    } cases[] = {
        {"loud", R"("loud")"},
        {"", R"("")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"line\nbreak\r\ttab", R"("line\nbreak\r\ttab")"},
        {"nul\0byte"s, R"("nul\x00byte")"},
        {"\x1B[2J\x7F", R"("\x1B[2J\x7F")"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""},  // UTF-8 stays as it is
        {"\xFF\xC3", R"("\xFF\xC3")"},                                 // a stray and a cut-off lead
        {"\xC0\xAF\xED\xA0\x80", R"("\xC0\xAF\xED\xA0\x80")"},         // overlong, surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::excerpt(c.word), c.quoted) << c.quoted;
}

TEST(Excerpt, QuotesOnlyTheStartOfALongWord) {
    // The dots stand outside the closing quote, so a cut word differs from one that itself ends in
    // dots. A word of exactly the limit gets none.
    EXPECT_EQ(text::excerpt(std::string(100'000'000, 'x'), 5), R"("xxxxx"...)");
    EXPECT_EQ(text::excerpt(std::string(text::kExcerptChars, 'y')),
              '"' + std::string(text::kExcerptChars, 'y') + '"');
    // Characters are counted, not bytes, and never cut in two.
    EXPECT_EQ(text::excerpt("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\"\xC3\xA9\xC3\xA9\"...");
}

TEST(Excerpt, NamesStayBareWhileTheyArePlain) {
    EXPECT_EQ(text::name("Command20"), "Command20");
    EXPECT_EQ(text::name("DDSclock.Nofreq"), "DDSclock.Nofreq");
    EXPECT_EQ(text::name("two words"), R"("two words")");
    EXPECT_EQ(text::name("a\0b"s), R"("a\x00b")");
    EXPECT_EQ(text::name(""), R"("")");
    EXPECT_EQ(text::name(std::string(1000, 'n')),
              '"' + std::string(text::kExcerptChars, 'n') + "\"...");
}

}  // namespace

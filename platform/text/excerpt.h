#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// How many characters of an offending word a message quotes by default.
inline constexpr size_t kExcerptChars = 32;

// An offending word as a message quotes it: in double quotes, at most `maxChars` characters of
// it followed by "..." when it is longer, so that a huge word cannot flood the terminal. A quote,
// a backslash, \n, \r and \t are written as those escapes; other control bytes, NUL included,
// and bytes that are not UTF-8 text as \xHH. Whole UTF-8 characters are kept as they are.
std::string excerpt(std::string_view word, size_t maxChars = kExcerptChars);

// A name as a message shows it: as it is when it is printable ASCII without blanks and no
// longer than an excerpt, otherwise as excerpt() quotes it.
std::string name(std::string_view word);

// The whole text with the escapes of excerpt() and no quotes around it.
std::string escaped(std::string_view text);

}  // namespace text

/*
 * Makes arbitrary bytes printable for messages. appendEscaped() does the work one character at a
 * time, with utf8Length() deciding which bytes from 0x80 up form a character to keep. escaped()
 * runs it over the whole text, excerpt() limits and quotes it, and name() falls back to excerpt()
 * for words that are not plain.
 */
#include "text/excerpt.h"

#include <algorithm>
#include <cstdint>

namespace text {

namespace {

// The length of the well-formed UTF-8 character at the start of `s`, or 0 when there is none.
size_t utf8Length(std::string_view s) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    // Reads the first byte unchecked, so `s` must not be empty.
    const uint8_t lead = byte(0);
    size_t length = 0;
    uint32_t code = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upward lies beyond Unicode, so
    // neither is accepted as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A character cut off by the end of the text counts as malformed.
    if (s.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not text.
    const uint32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
    // E0 80 80 decodes to 0, below the 0x800 that three bytes need, and ED A0 80 to the surrogate
    // 0xD800; both give 0.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

void appendHex(std::string& out, uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

// Appends at most `maxChars` characters of `word`, escaped; gives how many bytes it took.
size_t appendEscaped(std::string& out, std::string_view word, size_t maxChars) {
    size_t i = 0;
    // The limit counts characters of the input: a byte written as \x1F uses up one, though it adds
    // four to `out`.
    for (size_t chars = 0; i < word.size() && chars < maxChars; ++chars) {
        const char c = word[i];
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x80) {
            const size_t length = utf8Length(word.substr(i));
            if (length == 0) {
                appendHex(out, byte);
                // Only the bad byte is skipped, so decoding resumes at the next one: FF 41 becomes
                // \xFF followed by A.
                ++i;
            } else {
                out.append(word.substr(i, length));
                i += length;
            }
            continue;
        }
        ++i;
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
                if (byte < 0x20 || byte == 0x7F)
                    appendHex(out, byte);
                else
                    out += c;
        }
    }
    return i;
}

}  // namespace

std::string escaped(std::string_view text) {
    std::string out;
    // No text has more characters than bytes, so its size as the limit lets everything through.
    appendEscaped(out, text, text.size());
    return out;
}

std::string excerpt(std::string_view word, size_t maxChars) {
    std::string out = "\"";
    const size_t taken = appendEscaped(out, word, maxChars);
    out += '"';
    if (taken < word.size())
        out += "...";
    return out;
}

std::string name(std::string_view word) {
    const bool plain =
        word.size() <= kExcerptChars && !word.empty() &&
        std::all_of(word.begin(), word.end(), [](char c) { return c > ' ' && c < 0x7F; });
    return plain ? std::string(word) : excerpt(word);
}

}  // namespace text

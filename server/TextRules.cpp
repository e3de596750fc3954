/*
 * Works on the UTF-8 bytes directly, without a decoded copy or any shared state, and relies on the
 * text being well-formed.
 */
#include "server/TextRules.h"

#include <algorithm>

namespace server {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool IsHidden(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;  // C0, DEL, C1
    switch (c) {
    case 0x00AD:                                           // soft hyphen
    case 0x061C:                                           // Arabic letter mark
    case 0x180E:                                           // Mongolian vowel separator
    case 0x2028: case 0x2029:                              // line and paragraph separators
    case 0x2060: case 0x2061: case 0x2062: case 0x2063: case 0x2064:  // word joiner, invisibles
    case 0xFEFF:                                           // zero-width no-break space
        return true;
    default: break;
    }
    return (c >= 0x200B && c <= 0x200F) ||  // zero-width space, joiners, LRM, RLM
           (c >= 0x202A && c <= 0x202E) ||  // embeddings and overrides
           (c >= 0x2066 && c <= 0x2069);    // isolates
}

}  // namespace

// Each code point has exactly one byte that is not a continuation byte, so C3 A9 counts as 1,
// while a separate combining accent adds 1 more.
std::size_t TextRules::Characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](unsigned char c) { return !IsContinuation(c); }));
}

bool TextRules::HasHiddenCharacters(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask drops the lead byte's length bits: for E2 80 8B the length is 3, 0xFF >> 4
        // keeps 2, and the loop's six-bit shifts build 0x200B, which is hidden.
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        // The size test keeps a sequence cut off by the end of the text from being read past it.
        for (int i = 1; i < length && at + i < text.size(); ++i)
            c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        if (IsHidden(c)) return true;
        at += static_cast<std::size_t>(length);
    }
    return false;
}

}  // namespace server

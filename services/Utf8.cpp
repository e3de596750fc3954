/*
 * Decodes one multi-byte UTF-8 sequence far enough to prove it well formed, then reports its
 * length. The lead byte fixes the length and the first bits, and each continuation byte adds six
 * more.
 */
#include "services/Utf8.h"

#include <cstdint>

// `at` must be below text.size(), because the lead byte is read before any bounds test. ASCII
// bytes also give 0, so a caller has to handle them itself.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    uint32_t code = 0;
    // C0 and C1 are left out because they could only start overlong two-byte forms, which is why
    // the later overlong test covers just lengths 3 and 4.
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
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        // For E2 82 AC the code goes 0x2, 0x82, 0x20AC, and the result is 3.
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}


/*
 * Walks the text once, copying printable ASCII and well-formed UTF-8 and escaping the rest. ASCII
 * bytes are handled one at a time; for others Utf8SequenceLength decides whether a whole sequence
 * is copied or a single byte is written as hex.
 */
#include "engine/LogQuote.h"

#include <cstdint>

namespace engine {
namespace {

void AppendHexByte(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// Length of the well-formed UTF-8 sequence starting at `pos`, or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only start overlong two-byte forms, and F5 upwards would pass U+10FFFF, so
    // neither counts as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // Tested before the loop so that a sequence cut off by the end of the text is not read past
    // it.
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Bytes E0 80 AF decode to 0x2F, below the 0x800 that three bytes must reach, so this overlong
    // slash is refused.
    if (code < lowest || code > 0x10FFFF || surrogate) return 0;
    // C1 controls (U+0080..U+009F) act on terminals like ESC sequences.
    if (code >= 0x80 && code <= 0x9F) return 0;
    return length;
}

}  // namespace

std::string LogQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            switch (byte) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (byte < 0x20 || byte == 0x7F) AppendHexByte(out, byte);
                    else out += static_cast<char>(byte);
            }
            ++pos;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text, pos);
        if (length == 0) {
            // Only the first byte is given up and the scan resumes at the next, so a broken
            // sequence cannot swallow what follows it: C3 41 becomes \xC3 and then a plain A.
            AppendHexByte(out, byte);
            ++pos;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
    out += '"';
    return out;
}

}  // namespace engine

/*
 * Turns a value tree into text by walking it depth first and appending to one string that is
 * passed down by reference. AppendValue() picks the form by type and calls itself for items and
 * members, so the call depth follows the nesting of the tree. Texts and member names share
 * AppendQuoted(), and both number formats share ShortestText(), which the public formatting
 * methods also use.
 */
#include "services/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "services/Utf8.h"

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

void AppendEscapedControl(unsigned char c, std::string& out) {
    switch (c) {
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
}

void AppendQuoted(std::string_view text, std::string& out) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            AppendEscapedControl(c, out);
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (size_t length = Utf8SequenceLength(text, i)) {
            // Copies the whole sequence at once, so its later bytes are not examined again as if
            // they began a character.
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += kReplacementCharacter;
            // Only one byte is skipped, so a valid character right after a bad byte is kept, and
            // two bad bytes in a row give two replacement characters.
            ++i;
        }
    }
    out += '"';
}

// The type of Number selects the to_chars overload, and with it the precision: 0.1f gives "0.1" as
// a float but a much longer text once widened to double. A whole number gets no decimal point, so
// 40.0 is written as "40".
template <typename Number>
std::string ShortestText(Number value) {
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "null";
    return std::string(buffer, end);
}

void AppendValue(const JsonValue& value, std::string& out) {
    switch (value.type()) {
        case JsonValue::Type::Null:
            out += "null";
            return;
        case JsonValue::Type::Bool:
            out += value.AsBool() ? "true" : "false";
            return;
        case JsonValue::Type::Int:
            out += std::to_string(value.AsInt());
            return;
        case JsonValue::Type::Double:
            // The double was widened from a float, so narrowing it again restores that float
            // exactly.
            out += value.IsSinglePrecision()
                       ? JsonWriter::FormatFloat(static_cast<float>(value.AsDouble()))
                       : JsonWriter::FormatDouble(value.AsDouble());
            return;
        case JsonValue::Type::String:
            AppendQuoted(value.AsString(), out);
            return;
        case JsonValue::Type::Array: {
            out += '[';
            bool first = true;
            for (const JsonValue& item : value.items()) {
                // The comma goes before each item but the first, so an empty array stays "[]".
                if (!first) out += ',';
                first = false;
                AppendValue(item, out);
            }
            out += ']';
            return;
        }
        case JsonValue::Type::Object: {
            out += '{';
            bool first = true;
            for (const JsonValue::Member& member : value.members()) {
                if (!first) out += ',';
                first = false;
                AppendQuoted(member.key, out);
                out += ':';
                AppendValue(member.value, out);
            }
            out += '}';
            return;
        }
    }
}

}  // namespace

std::string JsonWriter::Write(const JsonValue& value) {
    std::string out;
    AppendValue(value, out);
    return out;
}

std::string JsonWriter::Quote(std::string_view text) {
    std::string out;
    AppendQuoted(text, out);
    return out;
}

std::string JsonWriter::FormatFloat(float value) {
    return ShortestText(value);
}

std::string JsonWriter::FormatDouble(double value) {
    return ShortestText(value);
}

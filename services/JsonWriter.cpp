#include "services/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence starting at `at`, or 0 when the bytes there are not one.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    uint32_t code = 0;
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
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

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
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += kReplacementCharacter;
            ++i;
        }
    }
    out += '"';
}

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

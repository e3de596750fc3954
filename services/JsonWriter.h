#pragma once

#include <string>
#include <string_view>

#include "services/JsonValue.h"

// A value tree to compact JSON text (no white space), members in their order. Texts are written
// as UTF-8 with only the quote, the backslash and control characters escaped; bytes that are not
// valid UTF-8 become U+FFFD, so whatever is written here can always be read back. Numbers take
// their shortest exact text (32-bit floats that of the float); numbers that JSON cannot hold
// (infinity, not-a-number) are written as null.
class JsonWriter {
public:
    static std::string Write(const JsonValue& value);
    // A text as a JSON string literal, quotes included.
    static std::string Quote(std::string_view text);
    // The shortest text that reads back as exactly this float ("7.5", "0.1", "40").
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
};

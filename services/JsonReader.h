#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "services/JsonValue.h"

// Where and why a text is not JSON. Line and column count from 1; the column counts bytes.
struct JsonError {
    size_t offset = 0;
    size_t line = 1;
    size_t column = 1;
    std::string reason;

    // "line 1, column 7: expected ':' after an object key"
    std::string Message() const;
};

struct JsonParseResult {
    std::optional<JsonValue> value;
    JsonError error;  // meaningful when value is empty

    bool ok() const { return value.has_value(); }
};

// Strict JSON (RFC 8259) text to a value tree. The whole text must be one value, with white
// space around it only. Texts must be valid UTF-8 and are kept as UTF-8; \u escapes, surrogate
// pairs included, become UTF-8 too. Whole numbers that fit 64 bits stay integers, every other
// number is a double. Nesting is limited so that hostile input cannot exhaust the stack.
class JsonReader {
public:
    static constexpr int kMaxDepth = 256;

    static JsonParseResult Parse(std::string_view text);
};

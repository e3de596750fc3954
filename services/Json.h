#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// JSON in this project is nlohmann-json's ordered_json: objects keep their members in the
// order they were read or added, so what is written has a fixed key order. A member repeated in
// one object is read as the last one (its place is that of the first), unless refused.
//
// These few helpers are the edges every reader of outside text goes through: a size limit with
// a clear error, a nesting limit (so that copying, comparing or writing a value cannot run out
// of stack), errors as "line 1, column 7: ..." without the library's prefix, writing that
// never throws, and the lenient member lookup that replies are read with.
using Json = nlohmann::ordered_json;

// A text read as JSON: the value, or why there is none.
struct JsonParse {
    std::optional<Json> value;
    // When value is empty: where and why, at most about 200 characters of printable ASCII (other
    // bytes of the text quoted in it are written \xNN), so it can go into a log line as it is.
    std::string error;

    bool ok() const { return value.has_value(); }
};

// What to do with a member name that appears twice in one object: keep the last value (the
// library's way), or refuse the text, where taking one of the two would lose the other (a stored
// record is written back whole).
enum class JsonRepeatedKeys { LastWins, Refused };

// Strict JSON (RFC 8259, UTF-8): the whole text is one value with white space around it only.
// Refuses a text longer than maxBytes or nested deeper than kMaxJsonDepth without reading it.
JsonParse ParseJson(std::string_view text, size_t maxBytes,
                    JsonRepeatedKeys repeated = JsonRepeatedKeys::LastWins);
inline constexpr int kMaxJsonDepth = 256;

// Compact text (no white space), members in their order. Bytes of a text that are not UTF-8
// become U+FFFD, so what is written can always be read back.
std::string WriteJson(const Json& value);

// A text as a JSON string literal, quotes included.
std::string QuoteJson(std::string_view text);

// The shortest text that reads back as exactly this float ("0.1", "7.5", "40"); negative zero
// is "-0.0" (a bare "-0" would read back as the integer 0) and a value JSON cannot hold
// (infinity, not-a-number) is "null".
std::string JsonFloatText(float value);

// The member `key` of an object, or nullptr (also when `object` is not an object).
const Json* FindJsonMember(const Json& object, std::string_view key);
// The member named `key` exactly, otherwise the first whose name equals it ignoring the case of
// ASCII letters; nullptr when there is neither.
const Json* FindJsonMemberIgnoringCase(const Json& object, std::string_view key);

#pragma once

#include "services/Json.h"
#include <string>
#include <string_view>

// Query strings of backend addresses. Keys and values are percent-encoded (UTF-8 bytes; the
// RFC 3986 unreserved characters A-Z a-z 0-9 - . _ ~ kept as they are), so a value holding
// "&", "=", "+", "%", a space or non-ASCII text arrives as it was sent; for plain ids and
// upper-case hexadecimal the address reads exactly as the raw values.
class QueryString {
public:
    static std::string PercentEncode(std::string_view text);
    // "?k1=v1&k2=v2" for the entries in the order they were added; empty for no entries. `ok`
    // turns false, and the result is empty, when a value cannot be written as text (null, an
    // object or an array).
    static std::string Build(const Json& parameters, bool& ok);
};

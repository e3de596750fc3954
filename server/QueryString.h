#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// The parameters of a request's query, percent-decoded (RFC 3986: "%XX" is a byte, "+" is
// itself), in the order they came.
class QueryString {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // Reads the query of a request target ("/path?a=1&b=2"; no "?" means no parameters).
    // False with `error` set for a broken escape or a key given twice.
    static bool Parse(std::string_view target, Parameters& parameters, std::string& error);
    // The value of `key`, or nullptr.
    static const std::string* Find(const Parameters& parameters, std::string_view key);
};

}  // namespace server

#pragma once

#include "services/Json.h"
#include <optional>
#include <string>

// The signature of a backend request: the values of the parameters that are not empty, in the
// byte order of their keys, joined with "|", then "|" and the application key; HMAC-SHA256 of
// that text under the key, as 64 uppercase hexadecimal digits.
class PaymentSignature {
public:
    // `parameters` is a JSON object of texts (numbers and booleans count as their JSON text).
    // None, with a log line, when a value is absent (null), is an object or an array, or when
    // `parameters` is not an object.
    static std::optional<std::string> GenerateSignature(const Json& parameters,
                                                        const std::string& appKey);
    // The text that is signed (the key is part of it: never log it).
    static std::optional<std::string> SignedText(const Json& parameters,
                                                 const std::string& appKey);
    // A value as the text that is signed and sent; none for null, objects and arrays.
    static std::optional<std::string> ValueText(const Json& value);
};

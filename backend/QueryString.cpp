/*
 * Writes JSON parameters as a percent-encoded query string. Build encodes key and value
 * separately, so the "=" and "&" it adds itself remain the only separators in the result.
 */
#include "backend/QueryString.h"

#include <optional>

#include "backend/PaymentSignature.h"

std::string QueryString::PercentEncode(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Made unsigned because bytes of non-ASCII text can be negative as char, and the shift
        // below would then give a negative index into kDigits.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            // High half first: the byte 0x2F becomes "%2F".
            encoded.push_back(kDigits[byte >> 4]);
            encoded.push_back(kDigits[byte & 0x0f]);
        }
    }
    return encoded;
}

std::string QueryString::Build(const Json& parameters, bool& ok) {
    ok = true;
    std::string query;
    for (const auto& [key, value] : parameters.items()) {
        const std::optional<std::string> text = PaymentSignature::ValueText(value);
        if (!text) {
            // No entries also give an empty text, so `ok` is what tells a failure from an empty
            // query.
            ok = false;
            return "";
        }
        query += query.empty() ? "?" : "&";
        query += PercentEncode(key) + "=" + PercentEncode(*text);
    }
    return query;
}

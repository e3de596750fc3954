/*
 * Signs a request's parameters: ValueText gives each value as text, SignedText selects, sorts and
 * joins them, and GenerateSignature runs the HMAC over the result. One value without a text form
 * stops the whole chain, and the caller gets an empty optional. QueryString takes its texts from
 * ValueText too, so signed and sent values are written alike.
 */
#include "backend/PaymentSignature.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "services/Hmac.h"

std::optional<std::string> PaymentSignature::ValueText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number() || value.is_boolean()) return value.dump();
    return std::nullopt;
}

std::optional<std::string> PaymentSignature::SignedText(const Json& parameters,
                                                        const std::string& appKey) {
    if (!parameters.is_object()) {
        engine::Log::Error("GenerateSignature: the parameters are not a dictionary");
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& [key, value] : parameters.items()) {
        const std::optional<std::string> text = ValueText(value);
        if (!text) {
            engine::Log::Error("GenerateSignature: the parameter " + engine::LogQuote(key) +
                               " has no value; nothing is signed");
            return std::nullopt;
        }
        // Dropped before joining, so an empty value leaves no doubled "|".
        if (!text->empty()) kept.emplace_back(key, *text);
    }
    // The signature must not depend on the order in which parameters were added. Comparison is by
    // byte, so "B" sorts before "a".
    std::sort(kept.begin(), kept.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string signedText;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) signedText += "|";
        signedText += kept[i].second;
    }
    // For b=2, a=1 and an empty c this gives "1|2|" and the key; with no values kept, "|" and the
    // key.
    return signedText + "|" + appKey;
}

std::optional<std::string> PaymentSignature::GenerateSignature(
    const Json& parameters, const std::string& appKey) {
    const std::optional<std::string> text = SignedText(parameters, appKey);
    if (!text) return std::nullopt;
    return HmacSha256UpperHex(appKey, *text);
}

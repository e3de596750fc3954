/*
 * Builds the signature text from a filtered and sorted copy of the parameters, and checks a
 * signature by generating it anew.
 */
#include "server/RequestSignature.h"

#include <algorithm>

#include "server/Crypto.h"
#include "services/Hmac.h"

namespace server {

std::string RequestSignature::Generate(const Parameters& parameters, const std::string& appKey) {
    Parameters kept;
    for (const auto& entry : parameters)
        if (!entry.second.empty()) kept.push_back(entry);
    // The sort is stable, so entries with equal keys keep their incoming order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    // For b=2, a=1 and an empty c this gives "1|2|".
    for (const auto& entry : kept) text += entry.second + "|";
    text += appKey;
    return HmacSha256UpperHex(appKey, text);
}

bool RequestSignature::Matches(const Parameters& parameters, const std::string& appKey,
                               const std::string& sign) {
    return crypto::ConstantTimeEquals(Generate(parameters, appKey), sign);
}

}  // namespace server

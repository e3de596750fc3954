/*
 * Parses reply text and copies single members into typed fields; a member that is missing or of an
 * unusable type leaves the field as the caller set it. ParseReply gives the Json, each Read looks
 * its member up through Member, and the 32-bit and 64-bit overloads share WholeNumber for type and
 * range checks.
 */
#include "backend/LenientJson.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lenient {

Json ParseReply(std::string_view body) {
    JsonParse parsed = ParseJson(body, kMaxReplyBytes);
    // Null stands for a failed parse: Read finds no member in it, so a record filled from it keeps
    // its defaults.
    return parsed.ok() ? std::move(*parsed.value) : Json();
}

std::optional<int64_t> WholeNumber(const Json& value, int64_t min, int64_t max) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            // Compared before the cast: 2^63 would otherwise turn into the lowest int64_t and pass
            // as an ordinary value.
            if (u > static_cast<uint64_t>(max)) return std::nullopt;
            return static_cast<int64_t>(u);
        }
        const auto i = value.get<int64_t>();
        if (i < min || i > max) return std::nullopt;
        return i;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 5.0 counts as 5, while 5.5, infinity and NaN give none.
        if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
        if (d < static_cast<double>(min) || d > static_cast<double>(max)) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        int64_t parsed = 0;
        // The whole text must be the number: "42" gives 42, but "42 ", "+42" and "4.2" give none,
        // as does a number too large for int64_t.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            return std::nullopt;
        if (parsed < min || parsed > max) return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

void Read(const Json& object, std::string_view key, std::string& out) {
    const Json* member = Member(object, key);
    if (!member) return;
    if (member->is_string()) {
        out = member->get<std::string>();
    } else if (member->is_number() || member->is_boolean()) {
        // A number becomes its JSON text, so 12.5 fills a text field with "12.5".
        out = member->dump();
    }
}

void Read(const Json& object, std::string_view key, int32_t& out) {
    const Json* member = Member(object, key);
    if (!member) return;
    // A number that does not fit is dropped, not wrapped: 4294967296 leaves `out` unchanged
    // instead of making it 0.
    if (const auto value = WholeNumber(*member, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()))
        out = static_cast<int32_t>(*value);
}

void Read(const Json& object, std::string_view key, int64_t& out) {
    const Json* member = Member(object, key);
    if (!member) return;
    if (const auto value = WholeNumber(*member, std::numeric_limits<int64_t>::min(),
                                       std::numeric_limits<int64_t>::max()))
        out = *value;
}

void Read(const Json& object, std::string_view key, float& out) {
    const Json* member = Member(object, key);
    if (!member || !member->is_number()) return;
    const auto value = static_cast<float>(member->get<double>());
    // 1e39 is finite as a double but too large for a float, so `out` keeps its value.
    if (std::isfinite(value)) out = value;
}

void Read(const Json& object, std::string_view key, bool& out) {
    const Json* member = Member(object, key);
    if (member && member->is_boolean()) out = member->get<bool>();
}

void Read(const Json& object, std::string_view key, std::optional<bool>& out) {
    const Json* member = Member(object, key);
    // Only a real boolean sets `out`; 0, "true" and null leave it alone, which keeps false
    // distinct from not given.
    if (member && member->is_boolean()) out = member->get<bool>();
}

}  // namespace lenient

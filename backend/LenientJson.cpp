#include "backend/LenientJson.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lenient {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

const nlohmann::json* Member(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto exact = object.find(key);
    if (exact != object.end()) return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoringCase(it.key(), key)) return &*it;
    }
    return nullptr;
}

std::optional<int64_t> WholeNumber(const nlohmann::json& value, int64_t min, int64_t max) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(max)) return std::nullopt;
            return static_cast<int64_t>(u);
        }
        const auto i = value.get<int64_t>();
        if (i < min || i > max) return std::nullopt;
        return i;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
        if (d < static_cast<double>(min) || d > static_cast<double>(max)) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        int64_t parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            return std::nullopt;
        if (parsed < min || parsed > max) return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

void Read(const nlohmann::json& object, std::string_view key, std::string& out) {
    const nlohmann::json* member = Member(object, key);
    if (!member) return;
    if (member->is_string()) {
        out = member->get<std::string>();
    } else if (member->is_number() || member->is_boolean()) {
        out = member->dump();
    }
}

void Read(const nlohmann::json& object, std::string_view key, int32_t& out) {
    const nlohmann::json* member = Member(object, key);
    if (!member) return;
    if (const auto value = WholeNumber(*member, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()))
        out = static_cast<int32_t>(*value);
}

void Read(const nlohmann::json& object, std::string_view key, int64_t& out) {
    const nlohmann::json* member = Member(object, key);
    if (!member) return;
    if (const auto value = WholeNumber(*member, std::numeric_limits<int64_t>::min(),
                                       std::numeric_limits<int64_t>::max()))
        out = *value;
}

void Read(const nlohmann::json& object, std::string_view key, float& out) {
    const nlohmann::json* member = Member(object, key);
    if (!member || !member->is_number()) return;
    const auto value = static_cast<float>(member->get<double>());
    if (std::isfinite(value)) out = value;
}

void Read(const nlohmann::json& object, std::string_view key, bool& out) {
    const nlohmann::json* member = Member(object, key);
    if (member && member->is_boolean()) out = member->get<bool>();
}

void Read(const nlohmann::json& object, std::string_view key, std::optional<bool>& out) {
    const nlohmann::json* member = Member(object, key);
    if (member && member->is_boolean()) out = member->get<bool>();
}

}  // namespace lenient

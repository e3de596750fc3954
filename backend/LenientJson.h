#pragma once

#include <cstdint>
#include "services/Json.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading replies into records leniently: a member fills the field of the same name, an exact
// match preferred and letter case ignored otherwise; members without a field are ignored and
// fields without a member (or with a member of a type that cannot fill them) keep their
// defaults.
namespace lenient {

// Replies longer than this are not read.
inline constexpr size_t kMaxReplyBytes = 1 << 20;

// A reply body as JSON, with the size and nesting limits of ParseJson; null when it is no JSON.
Json ParseReply(std::string_view body);

// The member named `key`, or the first whose name equals it ignoring letter case; nullptr when
// none (or when `object` is not an object).
inline const Json* Member(const Json& object, std::string_view key) {
    return FindJsonMemberIgnoringCase(object, key);
}

// A whole number in the range of T: a JSON integer, a number with no fraction, or a decimal
// text; none for anything else.
std::optional<int64_t> WholeNumber(const Json& value, int64_t min, int64_t max);

void Read(const Json& object, std::string_view key, std::string& out);
void Read(const Json& object, std::string_view key, int32_t& out);
void Read(const Json& object, std::string_view key, int64_t& out);
void Read(const Json& object, std::string_view key, float& out);
void Read(const Json& object, std::string_view key, bool& out);
// A boolean member, or none for null and for a missing member.
void Read(const Json& object, std::string_view key, std::optional<bool>& out);

// A record type: filled from an object member by its FromJson.
template <typename T>
concept Record = requires(const Json& j) {
    { T::FromJson(j) } -> std::same_as<T>;
};

template <Record T>
void Read(const Json& object, std::string_view key, T& out) {
    const Json* member = Member(object, key);
    if (member && member->is_object()) out = T::FromJson(*member);
}

// A member that may be absent: `out` is set only when the member is there and readable.
template <typename T>
void ReadOptional(const Json& object, std::string_view key, std::optional<T>& out) {
    const Json* member = Member(object, key);
    if (!member || member->is_null()) return;
    if constexpr (Record<T>) {
        if (member->is_object()) out = T::FromJson(*member);
    } else {
        T value{};
        Read(object, key, value);
        out = value;
    }
}

// A list of records; items that are not objects are left out.
template <Record T>
void Read(const Json& object, std::string_view key, std::vector<T>& out) {
    const Json* member = Member(object, key);
    if (!member || !member->is_array()) return;
    out.clear();
    for (const Json& item : *member) {
        if (item.is_object()) out.push_back(T::FromJson(item));
    }
}

}  // namespace lenient

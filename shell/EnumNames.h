#pragma once

#include <concepts>
#include <string_view>
#include <type_traits>

// The member names of an enumeration, for reading enumerations from text. An enumeration opts
// in with a specialisation next to its definition:
//   template <>
//   struct EnumNames<Suit> {
//       static constexpr std::string_view typeName = "Suit";   // optional, for messages
//       static constexpr std::pair<Suit, std::string_view> members[] = {
//           {Suit::clubs, "clubs"}, {Suit::diamonds, "diamonds"}, ...};
//   };
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::members[0].first } -> std::convertible_to<E>;
    { EnumNames<E>::members[0].second } -> std::convertible_to<std::string_view>;
};

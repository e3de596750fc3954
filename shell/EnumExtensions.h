/*
 * Looks up enumeration members by name and does checked bit operations on enumeration values. Each
 * flag operation first converts its operand through BitsOf, which uses Fits to reject a value
 * outside the enumeration's underlying type. The two queries answer false for such a value, while
 * Add and Remove throw. Error texts take the enumeration's name from TypeName.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/TypeName.h"
#include "shell/EnumNames.h"
#include "shell/StringExtensions.h"

// Enumerations read from text, and flag operations on enumerations. The flag operations take the
// value to combine as an enumeration or an integer; a value that the enumeration's integer type
// cannot hold cannot be combined.
class EnumExtensions {
public:
    EnumExtensions() = delete;

    // `defaultValue` for empty text, else the member named `value`; std::invalid_argument when
    // no member has that name.
    template <NamedEnum E>
    static E ToEnum(std::string_view value, E defaultValue, bool ignoreCase = false) {
        if (value.empty()) return defaultValue;
        // Members are tried in table order, so if two names match, as they may when case is
        // ignored, the first one listed wins.
        for (const auto& [member, name] : EnumNames<E>::members)
            if (ignoreCase ? StringExtensions::EqualsIgnoreCase(name, value) : name == value)
                return member;
        throw std::invalid_argument("Requested value '" + std::string(value) +
                                    "' was not found in enumerated type '" + TypeName<E>() + "'.");
    }

    // True only when every bit of `value` is set: 6 has 2 (6 & 2 = 2) but not 3 (6 & 3 = 2). A
    // zero `value` is contained in anything.
    template <typename E, typename V>
    static bool Has(E type, V value) {
        auto bits = BitsOf<E>(value);
        return bits && (Underlying(type) & *bits) == *bits;
    }

    // Exact equality, with no extra bits allowed: 6 has 2 but is not 2.
    template <typename E, typename V>
    static bool Is(E type, V value) {
        auto bits = BitsOf<E>(value);
        return bits && Underlying(type) == *bits;
    }

    template <typename E, typename V>
    static E Add(E type, V value) {
        auto bits = BitsOf<E>(value);
        if (!bits)
            throw std::invalid_argument("Could not append value from enumerated type '" +
                                        TypeName<E>() + "'.");
        return static_cast<E>(Underlying(type) | *bits);
    }

    // Clears the bits of `value` and leaves the others: 7 without 2 is 5. Bits that were not set
    // make no difference.
    template <typename E, typename V>
    static E Remove(E type, V value) {
        auto bits = BitsOf<E>(value);
        if (!bits)
            throw std::invalid_argument("Could not remove value from enumerated type '" +
                                        TypeName<E>() + "'.");
        // Small underlying types are promoted to int before the complement, so the cast brings the
        // result back to the enumeration.
        return static_cast<E>(Underlying(type) & ~*bits);
    }

    // The enumeration's own name for messages.
    template <typename E>
    static std::string TypeName() {
        // typeName is optional in an EnumNames specialisation, and the flag operations accept
        // enumerations with no specialisation at all, so its presence is tested at compile time.
        if constexpr (requires { EnumNames<E>::typeName; })
            return std::string(EnumNames<E>::typeName);
        else
            return engine::ReadableTypeName<E>();
    }

private:
    template <typename E>
    using Bits = std::underlying_type_t<E>;

    template <typename E>
    static Bits<E> Underlying(E value) {
        static_assert(std::is_enum_v<E>, "flag operations work on enumerations");
        return static_cast<Bits<E>>(value);
    }

    // The value as E's integer type; empty when it does not fit.
    template <typename E, typename V>
    static std::optional<Bits<E>> BitsOf(V value) {
        static_assert(std::is_enum_v<V> || std::is_integral_v<V>,
                      "flags combine with an enumeration or an integer");
        if constexpr (std::is_enum_v<V>) {
            // An enumeration operand is reduced to its integer and sent through again, so both
            // kinds meet the same range check. It may be a different enumeration from E.
            return BitsOf<E>(static_cast<std::underlying_type_t<V>>(value));
        } else {
            if (!Fits<Bits<E>>(value)) return std::nullopt;
            return static_cast<Bits<E>>(value);
        }
    }

    // Tests the range before any narrowing cast, which would otherwise change the value silently:
    // 300 does not fit an 8-bit unsigned type, where it would become 44.
    template <typename To, typename From>
    static bool Fits(From value) {
        using Limits = std::numeric_limits<To>;
        if constexpr (std::is_signed_v<From>) {
            const auto wide = static_cast<intmax_t>(value);
            // Negative values are settled here, so the comparisons below deal with non-negative
            // numbers and can use the widest unsigned type. Without this, -1 would turn into a
            // huge positive number.
            if (wide < 0)
                return std::is_signed_v<To> && wide >= static_cast<intmax_t>(Limits::min());
            return static_cast<uintmax_t>(wide) <= static_cast<uintmax_t>(Limits::max());
        } else {
            return static_cast<uintmax_t>(value) <= static_cast<uintmax_t>(Limits::max());
        }
    }
};

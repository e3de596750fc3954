#pragma once

#include <charconv>
#include <concepts>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

// Operations on sequences of values.
class IEnumerableExtentions {
public:
    IEnumerableExtentions() = delete;

    // The text of every item with `separator` between them ("a|b|c"); an item without a value
    // (an empty optional, a null text pointer) gives empty text; no items give "".
    template <std::ranges::input_range Range>
    static std::string Join(const Range& data, std::string_view separator) {
        std::string joined;
        bool first = true;
        for (const auto& item : data) {
            if (!first) joined += separator;
            joined += ToText(item);
            first = false;
        }
        return joined;
    }

    template <typename T>
    static std::string Join(std::initializer_list<T> data, std::string_view separator) {
        return Join<std::initializer_list<T>>(data, separator);
    }

    // The text form of one item: texts as they are, numbers in their shortest exact decimal
    // form, truth values as "True"/"False", anything else through its stream output.
    template <typename T>
    static std::string ToText(const T& item) {
        if constexpr (std::is_same_v<T, bool>) {
            return item ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, item);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view> &&
                             std::is_pointer_v<std::decay_t<T>>) {
            return item ? std::string(item) : std::string();
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(item));
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buffer[64];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, item);
            return ec == std::errc() ? std::string(buffer, end) : std::string();
        } else if constexpr (requires {
                                 item.has_value();
                                 *item;
                             }) {
            return item.has_value() ? ToText(*item) : std::string();
        } else {
            std::ostringstream out;
            out << item;
            return out.str();
        }
    }
};

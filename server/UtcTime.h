#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Unix milliseconds to and from the texts the payment endpoints use.
class UtcTime {
public:
    // ISO 8601 in UTC with seconds: "2026-12-25T00:44:29Z".
    static std::string Iso8601(std::int64_t unixMs);
    // The 17 digits "yyyyMMddHHmmssfff" a merchant order id starts with, and back; nothing for
    // a text that is not such a time.
    static std::string CompactDigits(std::int64_t unixMs);
    static std::optional<std::int64_t> FromCompactDigits(std::string_view digits);
};

}  // namespace server

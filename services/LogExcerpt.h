#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from outside that may be long (a reply body, an order) as it goes into a log line: its
// size and its first bytes, escaped as engine::LogQuote does, never the whole of it. Whoever
// logs such text blanks its secrets first.
class LogExcerpt {
public:
    static constexpr size_t kShownBytes = 64;

    // The first kShownBytes bytes, quoted and escaped.
    static std::string Beginning(std::string_view text);
    // "<size> bytes, beginning \"...\"" ("0 bytes" for empty text).
    static std::string SizeAndBeginning(std::string_view text);
};

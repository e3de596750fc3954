#include "app/ToolArgs.h"

#include <charconv>
#include <cstdio>

int BadArguments(const std::string& message) {
    std::fprintf(stderr, "gin-tool: %s\n", message.c_str());
    return kBadArgumentsStatus;
}

std::optional<int32_t> ParseInt32(const std::string& text) {
    int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
    if (first == last) return std::nullopt;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

/*
 * Shortens text for log lines: a 500-byte reply becomes "500 bytes, beginning " and its first 64
 * bytes, quoted.
 */
#include "services/LogExcerpt.h"

#include "engine/LogQuote.h"

std::string LogExcerpt::Beginning(std::string_view text) {
    return engine::LogQuote(text.substr(0, kShownBytes));
}

std::string LogExcerpt::SizeAndBeginning(std::string_view text) {
    const std::string size = std::to_string(text.size()) + " bytes";
    if (text.empty()) return size;
    return size + ", beginning " + Beginning(text);
}

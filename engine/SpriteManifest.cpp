/*
 * Reads and writes a plain-text list of pictures, one per line, with fields separated by white
 * space. Parse drops blank and comment lines and hands the others to ParseLine, which accepts or
 * refuses a line as a whole, so one bad line costs only its own entry. Format writes the same
 * layout under a comment line that Parse skips.
 */
#include "engine/SpriteManifest.h"

#include <charconv>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace {

bool ParseNumber(const std::string& token, float& value) {
    const char* end = token.data() + token.size();
    auto [stop, error] = std::from_chars(token.data(), end, value);
    return error == std::errc() && stop == end;
}

bool ParseLine(const std::string& line, SpriteManifest::Entry& entry) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    // Splitting at white space means a path cannot contain blanks: "my card 10 20 x" has five
    // tokens and is refused.
    if (tokens.size() != 3 && tokens.size() != 4) return false;
    entry.path = tokens[0];
    if (!ParseNumber(tokens[1], entry.size.x) || !ParseNumber(tokens[2], entry.size.y))
        return false;
    entry.border = 0;
    if (tokens.size() == 4 && !ParseNumber(tokens[3], entry.border)) return false;
    // These comparisons are false for "nan", which from_chars accepts, so it is refused here.
    return entry.size.x > 0 && entry.size.y > 0 && entry.border >= 0;
}

}  // namespace

std::vector<SpriteManifest::Entry> SpriteManifest::Parse(std::string_view text) {
    std::vector<Entry> entries;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counts skipped lines too, so the logged number matches the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        Entry entry;
        if (ParseLine(line, entry))
            entries.push_back(std::move(entry));
        else
            Log::Error("SpriteManifest: line " + std::to_string(number) + " is not 'path width " +
                       "height [border]': " + line);
    }
    return entries;
}

std::string SpriteManifest::Format(const std::vector<Entry>& entries) {
    std::ostringstream out;
    out << "# asset path, size in design units, nine-slice border in design units\n";
    for (const Entry& e : entries) {
        out << e.path << ' ' << e.size.x << ' ' << e.size.y;
        // Left out when zero, which ParseLine restores for three tokens.
        if (e.border > 0) out << ' ' << e.border;
        out << '\n';
    }
    return out.str();
}

}  // namespace engine

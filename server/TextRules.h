#pragma once

#include <cstddef>
#include <string>

namespace server {

// What the server accepts in texts that people read: display names that look like what they
// are, and lengths counted in characters rather than bytes. Texts are UTF-8, as the JSON reader
// has already checked.
class TextRules {
public:
    // Characters (code points) in a UTF-8 text.
    static std::size_t Characters(const std::string& text);
    // True when the text holds a control character (C0, DEL, C1), a bidirectional embedding,
    // override, isolate or mark, or a zero-width or invisible joiner: characters that make a
    // name show something other than what it holds.
    static bool HasHiddenCharacters(const std::string& text);
};

}  // namespace server

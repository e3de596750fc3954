/*
 * Builds paths by copying: Child() returns an extended copy and leaves its source unchanged, so
 * one base path can serve many children. A refused key is kept as text in the copy rather than
 * thrown. A chain of Child() calls therefore runs to its end, and error() gives the outcome.
 */
#include "services/CloudPath.h"

#include "engine/LogQuote.h"

namespace {

bool IsSafeKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

}  // namespace

std::optional<std::string> CloudPath::CheckKey(std::string_view key) {
    if (key.empty()) return "a key may not be empty";
    if (key.size() > kMaxKeyLength)
        return "a key may not be longer than " + std::to_string(kMaxKeyLength) + " characters";
    // The character test below would let this through, since '.' is allowed: "a.b" passes, "a..b"
    // does not.
    if (key.find("..") != std::string_view::npos) return "a key may not contain \"..\"";
    for (char c : key) {
        if (c == '/') return "a key may not contain '/'";
        if (!IsSafeKeyCharacter(c)) return "a key may hold only letters, digits, '-', '_' and '.'";
    }
    return std::nullopt;
}

CloudPath CloudPath::Child(std::string_view key) const {
    CloudPath child = *this;
    // The first bad key decides: later ones are neither checked nor added.
    if (!child.error_.empty()) return child;
    if (auto problem = CheckKey(key)) {
        // Quoted and shortened, so that a hostile key cannot put control bytes or a flood of
        // text into the log.
        child.error_ = "bad key " + engine::LogQuote(key.substr(0, 40)) + " after \"" +
                       ToString() + "\": " + *problem;
        return child;
    }
    child.keys_.emplace_back(key);
    return child;
}

std::string CloudPath::error() const {
    if (!error_.empty()) return error_;
    if (keys_.empty()) return "the root of the database cannot be read or written as a whole";
    return {};
}

std::string CloudPath::ToString() const {
    std::string joined;
    for (const std::string& key : keys_) {
        if (!joined.empty()) joined += '/';
        joined += key;
    }
    return joined;
}

/*
 * Splits the query part of a request target into decoded key and value pairs, kept in the order
 * they came. Parse cuts out each piece between ampersands, decodes both sides and refuses a broken
 * escape or a repeated key with a message in `error`. A target without a question mark is valid
 * and gives no parameters.
 */
#include "server/QueryString.h"

#include <optional>

namespace server {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%41" becomes 4 * 16 + 1 = 65, the letter A. A plus sign stays a plus and does not become a
// space.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        // Both digits must be there: for "%4", i + 2 is 2, which equals the size, so it is
        // refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

}  // namespace

bool QueryString::Parse(std::string_view target, Parameters& parameters, std::string& error) {
    parameters.clear();
    const std::size_t mark = target.find('?');
    if (mark == std::string_view::npos) return true;
    std::string_view rest = target.substr(mark + 1);
    // A fragment never reaches a server, but a hand-typed one must not become part of a value.
    rest = rest.substr(0, rest.find('#'));
    while (!rest.empty()) {
        const std::size_t end = rest.find('&');
        const std::string_view piece = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (piece.empty()) continue;
        const std::size_t equals = piece.find('=');
        auto key = PercentDecode(piece.substr(0, equals));
        // A piece without '=' is a key with an empty value.
        auto value = PercentDecode(equals == std::string_view::npos ? std::string_view()
                                                                    : piece.substr(equals + 1));
        if (!key || !value) {
            error = "the query holds a broken percent escape";
            return false;
        }
        // Compared after decoding, so "a=1&%61=2" counts as naming a twice.
        if (Find(parameters, *key) != nullptr) {
            error = "the query names a parameter twice";
            return false;
        }
        parameters.emplace_back(std::move(*key), std::move(*value));
    }
    return true;
}

// The pointer leads into `parameters`, and adding or removing an entry can invalidate it.
const std::string* QueryString::Find(const Parameters& parameters, std::string_view key) {
    for (const auto& entry : parameters)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

}  // namespace server

#include "services/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

// Long enough for the position and the reason, short enough that a hostile token does not
// flood the log line the error ends up in.
constexpr size_t kMaxErrorLength = 200;

// True when some array or object in the text is nested deeper than the limit. Brackets inside
// strings do not count; the text need not be valid JSON.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Shortened, and printable ASCII only: the library's reason may quote the text it stopped at
// (bytes that are not UTF-8 included), and errors end up in log lines.
std::string ErrorText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text.substr(0, kMaxErrorLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    if (text.size() > kMaxErrorLength) out += "...";
    return out;
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." becomes
// "line 1, column 5: syntax error ...".
std::string Reason(const nlohmann::json::exception& error) {
    std::string_view text = error.what();
    if (const size_t close = text.find("] "); text.starts_with("[json.exception.") &&
                                              close != std::string_view::npos)
        text.remove_prefix(close + 2);
    if (text.starts_with("parse error at ")) text.remove_prefix(15);
    return ErrorText(text);
}

// A parser callback that keeps every value and writes down the first member name repeated
// within one object.
auto RepeatedKeyFinder(std::optional<std::string>& repeated) {
    auto objects = std::make_shared<std::vector<std::set<std::string>>>();
    return [objects, &repeated](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            objects->emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            objects->pop_back();
        } else if (event == Json::parse_event_t::key && !objects->empty()) {
            std::string key = parsed.get<std::string>();
            if (!objects->back().insert(key).second && !repeated) repeated = std::move(key);
        }
        return true;
    };
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

JsonParse ParseJson(std::string_view text, size_t maxBytes, JsonRepeatedKeys repeated) {
    JsonParse result;
    if (text.size() > maxBytes) {
        result.error = "the text is " + std::to_string(text.size()) + " bytes long, over the " +
                       std::to_string(maxBytes) + " bytes allowed";
        return result;
    }
    if (NestsDeeperThan(text, kMaxJsonDepth)) {
        result.error = "arrays and objects are nested deeper than " +
                       std::to_string(kMaxJsonDepth) + " levels";
        return result;
    }
    std::optional<std::string> repeatedKey;
    try {
        if (repeated == JsonRepeatedKeys::Refused) {
            result.value = Json::parse(text.begin(), text.end(), RepeatedKeyFinder(repeatedKey));
        } else {
            result.value = Json::parse(text.begin(), text.end());
        }
    } catch (const nlohmann::json::exception& error) {
        result.error = Reason(error);
    }
    if (result.value && repeatedKey) {
        result.value.reset();
        result.error = "the member " + ErrorText(QuoteJson(*repeatedKey)) +
                       " appears twice in one object";
    }
    return result;
}

std::string WriteJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string QuoteJson(std::string_view text) {
    return WriteJson(Json(std::string(text)));
}

std::string JsonFloatText(float value) {
    if (!std::isfinite(value)) return "null";
    if (value == 0 && std::signbit(value)) return "-0.0";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "null";
    return std::string(buffer, end);
}

const Json* FindJsonMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Json* FindJsonMemberIgnoringCase(const Json& object, std::string_view key) {
    if (const Json* exact = FindJsonMember(object, key)) return exact;
    if (!object.is_object()) return nullptr;
    for (const auto& [name, value] : object.items())
        if (EqualIgnoringAsciiCase(name, key)) return &value;
    return nullptr;
}

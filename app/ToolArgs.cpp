/*
 * Turns command line text into numbers and option pairs without throwing on bad input. The number
 * parsers share one strict path that must consume the whole text, and they return none on failure.
 * ReadNamedOptions works the other way round: none means success, and a string is the error
 * message.
 */
#include "app/ToolArgs.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "engine/LogQuote.h"

namespace {

// The text without a leading plus sign (from_chars takes a minus sign only); none when what is
// left is empty or starts with another sign.
std::optional<std::string_view> Unsigned(const std::string& text) {
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    // "+5" passes on "5" and "-5" stays whole, while "+" and "+-5" are refused. "++5" gets through
    // as "+5" and fails in from_chars, which takes no plus sign.
    if (rest.empty() || (text.front() == '+' && rest.front() == '-')) return std::nullopt;
    return rest;
}

template <typename Number>
std::optional<Number> ParseSigned(const std::string& text) {
    const std::optional<std::string_view> digits = Unsigned(text);
    if (!digits) return std::nullopt;
    Number value{};
    const char* last = digits->data() + digits->size();
    auto [end, ec] = std::from_chars(digits->data(), last, value);
    // Both tests are needed: "12abc" parses as 12 but stops early, and "3000000000" is out of
    // range for int32_t.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace

int BadArguments(const std::string& message) {
    std::fprintf(stderr, "gin-tool: %s\n", message.c_str());
    return kBadArgumentsStatus;
}

std::string Quoted(const std::string& text) {
    return engine::LogQuote(text);
}

std::optional<int32_t> ParseInt32(const std::string& text) {
    return ParseSigned<int32_t>(text);
}

std::optional<double> ParseFiniteNumber(const std::string& text) {
    const std::optional<double> value = ParseSigned<double>(text);
    // from_chars accepts "inf" and "nan" for a double, so they have to be refused here.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<std::string> ReadNamedOptions(const std::vector<std::string>& args,
                                            const std::string& command, const OptionReader& read) {
    RepeatedOptions given(command);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name.rfind("--", 0) != 0) return command + ": unexpected argument " + Quoted(name);
        std::string value;
        // Splits at the first equals sign: "--a=b=c" gives "--a" and "b=c", and "--a=" gives an
        // empty value. The value is copied before the name is cut.
        if (const size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        } else if (i + 1 < args.size()) {
            // The next argument is the value whatever it looks like, so "-5" works, and so would a
            // text starting with "--".
            value = args[++i];
        } else {
            return command + ": " + name + " needs a value";
        }
        if (auto error = read(name, value)) return error;
        if (auto error = given.Check(name)) return error;
    }
    return std::nullopt;
}

std::optional<std::string> RepeatedOptions::Check(const std::string& name) {
    if (given_.insert(name).second) return std::nullopt;
    return command_ + ": " + name + " given twice";
}

/*
 * Turns a JSON text into a tree of JsonValue in one pass from left to right, with no separate
 * token step. Parse() makes a Parser for the call; ParseValue() picks a method by the next
 * character, and objects and arrays call it again for their contents. The methods share the read
 * position and one error record. A method that fails records the error and returns at once, and
 * its callers unwind by looking at failed_ or at a returned bool. Run() hands out a value only
 * when nothing failed.
 */
#include "services/JsonReader.h"

#include <charconv>
#include <cstdint>
#include <system_error>
#include <utility>

#include "services/Utf8.h"

std::string JsonError::Message() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

namespace {

// A recursive-descent parser over the text. The first error stops it; its position is kept.
class Parser {
public:
    // Only a view is kept, so the text must outlive the parser. The position and the failure flag
    // are never reset, so a Parser is good for one Run().
    explicit Parser(std::string_view text) : text_(text) {}

    JsonParseResult Run() {
        JsonParseResult result;
        SkipSpace();
        if (AtEnd()) {
            Fail("empty text: expected a JSON value");
        } else {
            JsonValue value = ParseValue(0);
            SkipSpace();
            if (!failed_ && !AtEnd()) Fail("unexpected text after the JSON value");
            // The flag decides, not the value: a failed parse returns the same default JsonValue
            // that a parsed `null` gives.
            if (!failed_) result.value = std::move(value);
        }
        result.error = error_;
        return result;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' given at the end equals none of the characters the grammar looks for, so callers
    // can compare without a bounds check. A real NUL byte looks the same; where the difference
    // matters, AtEnd() tells.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++pos_;
    }

    // Records the first error at the current position.
    JsonValue Fail(std::string reason) { return FailAt(pos_, std::move(reason)); }
    // The first error wins, so a caller may report its own failure after a nested one without
    // hiding the cause. Line and column are worked out only here, by rescanning the text, which
    // costs a good parse nothing. For a `{`, a newline, two spaces and an `x`, the error is at
    // offset 4; the second line starts at offset 2, so the column is 4 - 2 + 1 = 3.
    JsonValue FailAt(size_t at, std::string reason) {
        if (failed_) return {};
        failed_ = true;
        error_.offset = at;
        error_.line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++error_.line;
                lineStart = i + 1;
            }
        }
        error_.column = at - lineStart + 1;
        error_.reason = std::move(reason);
        return {};
    }

    std::string Describe(char c) const {
        // Must come before the look at `c`, which is '\0' at the end and would otherwise be
        // reported as "a byte 0".
        if (AtEnd()) return "the end of the text";
        // Named by number to keep the message printable: the byte 0xC3 is shown as "a byte 195".
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return "a byte " + std::to_string(static_cast<unsigned char>(c));
        return std::string("'") + c + "'";
    }

    JsonValue ParseValue(int depth) {
        // The outermost value has depth 0 and each array or object passes depth + 1 to its
        // contents. This bounds the recursion: a value at depth 256 is still read, one at 257 is
        // refused before anything more goes on the stack.
        if (depth > JsonReader::kMaxDepth)
            return Fail("nesting deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels");
        switch (Peek()) {
            case '{':
                return ParseObject(depth);
            case '[':
                return ParseArray(depth);
            case '"': {
                std::string s;
                if (!ParseString(s)) return {};
                return JsonValue(std::move(s));
            }
            case 't':
                return ParseWord("true", JsonValue(true));
            case 'f':
                return ParseWord("false", JsonValue(false));
            case 'n':
                return ParseWord("null", JsonValue());
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ParseNumber();
                return Fail("expected a JSON value, found " + Describe(Peek()));
        }
    }

    JsonValue ParseWord(std::string_view word, JsonValue value) {
        // Compares only as many bytes as the word has. For `truex` this succeeds and leaves the
        // `x`, which the caller then refuses as unexpected.
        if (text_.substr(pos_, word.size()) != word)
            return Fail("unknown word: expected '" + std::string(word) + "'");
        pos_ += word.size();
        return value;
    }

    JsonValue ParseObject(int depth) {
        ++pos_;  // '{'
        JsonValue object = JsonValue::MakeObject();
        SkipSpace();
        if (Peek() == '}') {
            ++pos_;
            return object;
        }
        while (true) {
            SkipSpace();
            // Also reached after a comma, so `{"a":1,}` fails here: a member name has to follow,
            // not the closing brace.
            if (Peek() != '"') return Fail("expected a member name in double quotes");
            std::string key;
            if (!ParseString(key)) return {};
            SkipSpace();
            if (Peek() != ':') return Fail("expected ':' after an object key");
            ++pos_;
            SkipSpace();
            JsonValue value = ParseValue(depth + 1);
            // Has to be tested before the value is added, since the value returned by a failure
            // looks like an ordinary null.
            if (failed_) return {};
            // Appended, not Set: a repeated key stays in the tree, and Find answers the last.
            object.Append(std::move(key), std::move(value));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == '}') {
                ++pos_;
                return object;
            }
            return Fail("expected ',' or '}' after an object member, found " + Describe(Peek()));
        }
    }

    JsonValue ParseArray(int depth) {
        ++pos_;  // '['
        JsonValue array = JsonValue::MakeArray();
        SkipSpace();
        if (Peek() == ']') {
            ++pos_;
            return array;
        }
        while (true) {
            SkipSpace();
            // A trailing comma is refused by this call: in `[1,]` it finds ']' where a value must
            // start.
            JsonValue item = ParseValue(depth + 1);
            if (failed_) return {};
            array.Push(std::move(item));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == ']') {
                ++pos_;
                return array;
            }
            return Fail("expected ',' or ']' after an array item, found " + Describe(Peek()));
        }
    }

    // Walks over the number by the JSON grammar first and converts it afterwards, because
    // std::from_chars alone is more lenient: it would take `01` or `1.` as well.
    JsonValue ParseNumber() {
        const size_t start = pos_;
        bool whole = true;
        if (Peek() == '-') ++pos_;
        if (Peek() == '0') {
            ++pos_;
            // After a leading zero only a fraction, an exponent or the end of the number may
            // follow, so `0.5` and `0` pass while `01` fails at the `1`.
            if (Peek() >= '0' && Peek() <= '9') return Fail("a number may not start with 0");
        } else if (Peek() >= '1' && Peek() <= '9') {
            SkipDigits();
        } else {
            return Fail("expected a digit");
        }
        if (Peek() == '.') {
            whole = false;
            ++pos_;
            if (!IsDigit(Peek())) return Fail("expected a digit after the decimal point");
            SkipDigits();
        }
        if (Peek() == 'e' || Peek() == 'E') {
            whole = false;
            ++pos_;
            if (Peek() == '+' || Peek() == '-') ++pos_;
            if (!IsDigit(Peek())) return Fail("expected a digit in the exponent");
            SkipDigits();
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        // The way it is written decides the type: `7` becomes an integer, `7.0` and `7e0` become
        // doubles. 9223372036854775807 still fits an int64_t; 9223372036854775808 does not and
        // goes on to the double conversion.
        if (whole) {
            int64_t integer = 0;
            auto [end, ec] = std::from_chars(first, last, integer);
            if (ec == std::errc() && end == last) return JsonValue(integer);
            // Too large for 64 bits: kept as a double below.
        }
        double real = 0;
        auto [end, ec] = std::from_chars(first, last, real);
        if (ec == std::errc::result_out_of_range) {
            // Underflow to zero is harmless; overflow to infinity is not a JSON number.
            if (!IsTiny(first, last)) return FailAt(start, "number out of range");
            return JsonValue(0.0);
        }
        if (ec != std::errc() || end != last) return FailAt(start, "malformed number");
        return JsonValue(real);
    }

    // An exponent that is negative means the number was too small rather than too large.
    static bool IsTiny(const char* first, const char* last) {
        for (const char* p = first; p + 1 < last; ++p)
            if ((*p == 'e' || *p == 'E') && p[1] == '-') return true;
        return false;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    void SkipDigits() {
        while (IsDigit(Peek())) ++pos_;
    }

    // Expects the position to be on the opening quote and leaves it after the closing one. The
    // decoded bytes are appended to `out`; on false the error is already recorded and `out` may
    // hold part of the string.
    bool ParseString(std::string& out) {
        ++pos_;  // opening quote
        while (true) {
            if (AtEnd()) {
                Fail("unterminated string");
                return false;
            }
            // Unsigned, because where char is signed a byte of 0x80 or more would be negative and
            // be taken for a control character below.
            const unsigned char c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                if (!ParseEscape(out)) return false;
                continue;
            }
            if (c < 0x20) {
                Fail("control character in a string (write it as an escape)");
                return false;
            }
            if (c < 0x80) {
                out += static_cast<char>(c);
                ++pos_;
                continue;
            }
            if (!CopyUtf8Sequence(out)) return false;
        }
    }

    // Copies one multi-byte UTF-8 character, refusing anything that is not well-formed.
    bool CopyUtf8Sequence(std::string& out) {
        // A length of 0 means that no well-formed character starts here. Only bytes from 0x80 up
        // get this far, since the caller copies ASCII itself.
        const size_t length = Utf8SequenceLength(text_, pos_);
        if (length == 0) {
            Fail("invalid UTF-8 in a string");
            return false;
        }
        out.append(text_.substr(pos_, length));
        pos_ += length;
        return true;
    }

    bool ParseEscape(std::string& out) {
        // Kept so that an error points at the backslash and not somewhere inside the escape. When
        // the backslash is the last byte of the text, Peek() gives '\0' and the default case
        // reports it.
        const size_t start = pos_;
        ++pos_;  // backslash
        const char c = Peek();
        ++pos_;
        switch (c) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                return ParseUnicodeEscape(start, out);
            default:
                FailAt(start, "unknown escape in a string");
                return false;
        }
    }

    bool ParseUnicodeEscape(size_t start, std::string& out) {
        uint32_t code = 0;
        if (!ReadHex4(code)) {
            FailAt(start, "expected four hex digits after \\u");
            return false;
        }
        // A low surrogate is valid only as the second half of a pair, and that half is consumed
        // below, so one met here stands alone. Encoding it would put bytes into the string that
        // are not valid UTF-8.
        if (code >= 0xDC00 && code <= 0xDFFF) {
            FailAt(start, "unpaired surrogate in a \\u escape");
            return false;
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low = 0;
            if (text_.substr(pos_, 2) != "\\u") {
                FailAt(start, "unpaired surrogate in a \\u escape");
                return false;
            }
            pos_ += 2;
            if (!ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) {
                FailAt(start, "unpaired surrogate in a \\u escape");
                return false;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(code, out);
        return true;
    }

    bool ReadHex4(uint32_t& code) {
        // Checked up front so that the loop can index without further tests. The position moves
        // only when all four digits are good. `code` must come in as 0, since the digits are
        // shifted into it.
        if (pos_ + 4 > text_.size()) return false;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[pos_ + i];
            code <<= 4;
            if (h >= '0' && h <= '9') {
                code |= static_cast<uint32_t>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                code |= static_cast<uint32_t>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                code |= static_cast<uint32_t>(h - 'A' + 10);
            } else {
                return false;
            }
        }
        pos_ += 4;
        return true;
    }

    // Puts the high bits in the lead byte and six bits in each byte after it. U+00E9 takes two
    // bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. Surrogates must be paired or refused before
    // this call, as they are not checked here.
    static void AppendUtf8(uint32_t code, std::string& out) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string_view text_;
    // Offset of the next unread byte. It can end up one past the end, after a backslash that
    // closes the text, so AtEnd() compares with >=.
    size_t pos_ = 0;
    bool failed_ = false;
    JsonError error_;
};

}  // namespace

JsonParseResult JsonReader::Parse(std::string_view text) {
    // The view is used only during this call; strings and the error reason are built as copies, so
    // the caller may drop the text afterwards.
    return Parser(text).Run();
}

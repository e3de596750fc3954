/*
 * Breaks a text into lines and shrinks its font until it fits a box. FitText returns requests with
 * nothing to fit unchanged; for the rest, Fitter wraps at one size, tries smaller ones and cuts
 * the text when even the smallest fails. Sizes come through TextMeasure, so the result is only as
 * exact as the measure passed in. ShownText and FitRequestOf turn a Text component into a request,
 * in that order.
 */
#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
// Each try at a smaller size takes this share off, at least one unit.
constexpr float kShrinkStep = 0.06f;

// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits tell them from the first
// byte of a character.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where the last UTF-8 character of s[0, end) starts.
size_t LastCharacterStart(std::string_view s, size_t end) {
    // Needs end > 0, or the subtraction wraps around; Ellipsized calls this only with a line that
    // is not empty.
    size_t at = end - 1;
    while (at > 0 && IsContinuation(s[at])) --at;
    return at;
}

// Keeps empty parts: "a  b" split at spaces gives "a", "" and "b", and an empty text gives one
// empty part. Wrap relies on this to keep blank lines. The parts are views into the given text and
// own nothing.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// Holds references to the request and the measure, so both must outlive it; FitText uses it as a
// temporary within one call.
class Fitter {
public:
    Fitter(const TextFitRequest& request, const TextMeasure& measure)
        : request_(request), measure_(measure) {}

    float Width(std::string_view text, float size) const {
        return measure_.Width(text, size, request_.bold);
    }
    bool Fits(std::string_view text, float size) const {
        return Width(text, size) <= request_.box.x;
    }
    size_t MaxLines(float size) const {
        // The 0.01 absorbs rounding: a box exactly three lines high may divide to 2.9999 and would
        // otherwise lose a line. At least one line is allowed, even in a box lower than that.
        const float lines = std::floor(request_.box.y / measure_.LineHeight(size) + 0.01f);
        return request_.singleLine ? 1 : static_cast<size_t>(std::max(1.0f, lines));
    }

    // Lines broken at spaces; `wordsFit` tells whether every word fitted on a line of its own.
    std::vector<std::string> Wrap(float size, bool& wordsFit) const {
        wordsFit = true;
        std::vector<std::string> lines;
        for (std::string_view paragraph : Split(request_.text, '\n')) {
            // A line break still splits the text here: "a\nb" gives two lines against the single
            // one MaxLines allows, so it ends in Cut as "a…".
            if (request_.singleLine) {
                wordsFit = wordsFit && Fits(paragraph, size);
                lines.emplace_back(paragraph);
                continue;
            }
            std::string line;
            for (std::string_view word : Split(paragraph, ' ')) {
                if (word.empty()) continue;
                wordsFit = wordsFit && Fits(word, size);
                std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
                // An empty line takes its first word whatever the width, since words are not split
                // here; wordsFit then tells Fit to try a smaller size.
                if (line.empty() || Fits(longer, size)) {
                    line = std::move(longer);
                    continue;
                }
                lines.push_back(std::move(line));
                line = std::string(word);
            }
            // Also reached without any word, which keeps an empty paragraph as a blank line.
            lines.push_back(std::move(line));
        }
        return lines;
    }

    // The line cut at its end until it fits with "…" after it.
    std::string Ellipsized(std::string_view line, float size) const {
        // Drops one whole character per round and leaves no space before the mark: "Hello w" is
        // tried as "Hello w…", then as "Hello…".
        while (!line.empty()) {
            std::string_view kept = line;
            while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
            std::string candidate = std::string(kept) + std::string(kEllipsis);
            if (Fits(candidate, size)) return candidate;
            line = line.substr(0, LastCharacterStart(line, line.size()));
        }
        // Returned even if the box is too narrow for the mark itself, so the caller gets some text
        // in any case.
        return std::string(kEllipsis);
    }

    FittedText Join(const std::vector<std::string>& lines, float size, bool shortened) const {
        FittedText fitted{"", size, shortened};
        for (size_t i = 0; i < lines.size(); ++i) fitted.text += (i ? "\n" : "") + lines[i];
        return fitted;
    }

    // At the smallest size: what does not fit is cut, the last line kept ends with "…".
    FittedText Cut(float size) const {
        bool wordsFit = true;
        std::vector<std::string> lines = Wrap(size, wordsFit);
        const size_t maxLines = MaxLines(size);
        bool shortened = lines.size() > maxLines;
        if (shortened) {
            lines.resize(maxLines);
            lines.back() = Ellipsized(lines.back(), size);
        }
        // Catches lines holding a single word wider than the box, which wrapping cannot help;
        // these may stand anywhere, not just at the end.
        for (std::string& line : lines) {
            if (Fits(line, size)) continue;
            line = Ellipsized(line, size);
            shortened = true;
        }
        return Join(lines, size, shortened);
    }

    FittedText Fit() const {
        // A minimum above the font size must not enlarge the text.
        const float smallest = std::min(request_.minFontSize, request_.fontSize);
        float size = request_.fontSize;
        while (true) {
            bool wordsFit = true;
            std::vector<std::string> lines = Wrap(size, wordsFit);
            if (wordsFit && lines.size() <= MaxLines(size)) return Join(lines, size, false);
            if (size <= smallest) return Cut(size);
            // Size 50 goes to 47, while 14 goes to 13 because 6% would be less than one unit. The
            // outer max lands exactly on the smallest size, so that size gets its own try before
            // Cut.
            size = std::max(smallest, size - std::max(1.0f, size * kShrinkStep));
        }
    }

private:
    const TextFitRequest& request_;
    const TextMeasure& measure_;
};

// Shares of the font size, as DejaVu Sans sets them, rounded up.
float EstimatedAdvance(unsigned char c) {
    if (c == ' ') return 0.32f;
    if (c >= '0' && c <= '9') return 0.64f;
    // The narrow and wide letters are tested before the range a to z, which would otherwise give
    // 'i' 0.63 instead of 0.29.
    if (std::string_view("ijl").find(static_cast<char>(c)) != std::string_view::npos)
        return 0.29f;
    if (std::string_view("frt").find(static_cast<char>(c)) != std::string_view::npos)
        return 0.42f;
    if (c == 'm' || c == 'w') return 0.92f;
    if (c >= 'a' && c <= 'z') return 0.63f;
    if (c == 'I' || c == 'J') return 0.32f;
    if (c == 'M' || c == 'W') return 1.0f;
    if (c >= 'A' && c <= 'Z') return 0.77f;
    if (std::string_view(".,:;'!|").find(static_cast<char>(c)) != std::string_view::npos)
        return 0.34f;
    return c < 0x80 ? 0.64f : 0.8f;  // other marks; a character beyond ASCII by its lead byte
}

}  // namespace

// Skipping continuation bytes counts a character of several bytes once. "Ai 1" at size 10 adds up
// to 0.77 + 0.29 + 0.32 + 0.64 = 2.02 shares, so 20.2 wide.
float EstimatedTextMeasure::Width(std::string_view text, float fontSize, bool bold) const {
    float ems = 0;
    for (char c : text)
        if (!IsContinuation(c)) ems += EstimatedAdvance(static_cast<unsigned char>(c));
    return ems * fontSize * (bold ? 1.12f : 1.0f);
}

float EstimatedTextMeasure::LineHeight(float fontSize) const {
    return 1.17f * fontSize;
}

FittedText FitText(const TextFitRequest& request, const TextMeasure& measure) {
    if (request.text.empty() || request.fontSize <= 0 || request.box.x <= 0 ||
        request.box.y <= 0)
        return {std::string(request.text), request.fontSize, false};
    return Fitter(request, measure).Fit();
}

std::string ShownText(const Text& text) {
    std::string shown = text.text;
    if (text.upperCase)
        std::transform(shown.begin(), shown.end(), shown.begin(), [](unsigned char c) {
            // Bytes from 0x80 up belong to longer UTF-8 characters and stay as they are, so "é" is
            // not capitalised but also not broken.
            return static_cast<char>(c < 0x80 ? std::toupper(c) : c);
        });
    if (text.showCaret) shown += "|";
    return shown;
}

// The request keeps a view of `shown`, so that string must live until the fitting is done. Box and
// font sizes are scaled alike: size 14 at scale 2 is fitted as 28 in a doubled box.
TextFitRequest FitRequestOf(const Text& text, const std::string& shown, Vector2 box, float scale) {
    return {shown, box * scale, static_cast<float>(text.fontSize) * scale,
            text.SmallestFontSize() * scale, text.bold, text.singleLine};
}

}  // namespace engine

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"

using namespace engine;

namespace {

// Every character half the font size wide, lines the font size apart: easy sums.
class EvenMeasure : public TextMeasure {
public:
    float Width(std::string_view text, float fontSize, bool) const override {
        float characters = 0;
        for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
        return characters * fontSize * 0.5f;
    }
    float LineHeight(float fontSize) const override { return fontSize; }
};

const std::string kEllipsis = "\xE2\x80\xA6";

FittedText Fit(const std::string& text, Vector2 box, float size, bool singleLine = false,
               float minSize = 5) {
    return FitText({text, box, size, minSize, false, singleLine}, EvenMeasure{});
}

TEST(TextFitTest, ATextThatFitsIsLeftAsItIs) {
    const FittedText fitted = Fit("KNOCK", {100, 20}, 10);
    EXPECT_EQ(fitted, (FittedText{"KNOCK", 10, false}));
}

TEST(TextFitTest, LinesBreakAtSpacesNeverInsideAWord) {
    // Ten characters a line at size 10 in a box 50 wide.
    const FittedText fitted = Fit("one two three four", {50, 100}, 10);
    EXPECT_EQ(fitted.text, "one two\nthree four");
    EXPECT_EQ(fitted.fontSize, 10);
}

TEST(TextFitTest, AWordTooLongForTheBoxMakesTheFontSmallerRatherThanBreakingIt) {
    // "HEARTBREAKER" is 12 characters: 60 wide at size 10, the box 40 wide.
    const FittedText fitted = Fit("HEARTBREAKER", {40, 40}, 10);
    EXPECT_EQ(fitted.text, "HEARTBREAKER");
    EXPECT_FALSE(fitted.shortened);
    EXPECT_LE(EvenMeasure{}.Width(fitted.text, fitted.fontSize, false), 40);
    EXPECT_EQ(fitted.fontSize, 6);  // as large as still fits, in steps of one
}

TEST(TextFitTest, TooManyLinesForTheBoxMakeTheFontSmaller) {
    // Two lines at size 10 would need 20; the box is 12 high. At 6 two lines take 12.
    const FittedText fitted = Fit("one two three four", {50, 12}, 10);
    EXPECT_EQ(fitted, (FittedText{"one two three\nfour", 6, false}));
}

TEST(TextFitTest, BelowTheSmallestSizeTheEndIsCutWithAnEllipsis) {
    // 39 characters, a box that takes 20 at the smallest size.
    const std::string name = "Maximilian Alexander Fitzgerald-Hartley";
    const FittedText fitted = Fit(name, {50, 5}, 10, true);
    EXPECT_TRUE(fitted.shortened);
    EXPECT_EQ(fitted.fontSize, 5);
    EXPECT_EQ(fitted.text, "Maximilian Alexande" + kEllipsis);
    EXPECT_LE(EvenMeasure{}.Width(fitted.text, 5, false), 50);
}

TEST(TextFitTest, ASingleLineIsNeverWrapped) {
    const FittedText fitted = Fit("GIN RUMMY", {30, 100}, 10, true);
    EXPECT_EQ(fitted.text, "GIN RUMMY");
    EXPECT_LT(fitted.fontSize, 10);
}

TEST(TextFitTest, ALineCutInTheMiddleOfACharacterKeepsWholeCharacters) {
    const FittedText fitted = Fit("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", {10, 5}, 5,
                                  true, 5);
    EXPECT_EQ(fitted.text, "\xC3\xA9\xC3\xA9\xC3\xA9" + kEllipsis);
}

TEST(TextFitTest, TheLastLineThatFitsEndsWithAnEllipsisWhenLinesAreLeftOut) {
    const FittedText fitted = Fit("aaaa bbbb cccc dddd", {20, 10}, 5, false, 5);
    EXPECT_EQ(fitted.text, "aaaa\nbbbb" + kEllipsis);
    EXPECT_TRUE(fitted.shortened);
}

TEST(TextFitTest, CapitalsAreShownWithoutChangingTheText) {
    Text text("Knock for 7");
    text.upperCase = true;
    EXPECT_EQ(ShownText(text), "KNOCK FOR 7");
    EXPECT_EQ(text.text, "Knock for 7");
}

TEST(TextFitTest, TheEstimateIsWiderForBoldAndForCapitals) {
    const EstimatedTextMeasure measure;
    EXPECT_GT(measure.Width("NAME", 20, false), measure.Width("name", 20, false));
    EXPECT_GT(measure.Width("name", 20, true), measure.Width("name", 20, false));
}

}  // namespace

/*
 * Checks how a fixed design canvas is scaled and centred in windows of different shapes, and how
 * points convert between the two. Window y runs down from the top while design y runs up from the
 * bottom, so a conversion has to account for the bars, the scale and the flip. Each test builds
 * its own box, so no state is shared.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Letterbox.h"

using engine::Letterbox;
using engine::Vector2;

namespace {

constexpr Vector2 kDesign{1920, 1080};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct FitCase {
    int width;
    int height;
    float scale;
    Vector2 offset;
};

class LetterboxFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFitTest, ScalesToFitAndCentres) {
    const FitCase c = GetParam();
    Letterbox box(kDesign, c.width, c.height);
    EXPECT_FLOAT_EQ(box.scale(), c.scale);
    ExpectNear(box.offset(), c.offset);
    // The canvas never leaves the window and touches two opposite sides of it.
    const Vector2 view = box.viewportSize();
    EXPECT_LE(view.x, c.width + 1e-3f);
    EXPECT_LE(view.y, c.height + 1e-3f);
    EXPECT_TRUE(std::abs(view.x - c.width) < 1e-3f || std::abs(view.y - c.height) < 1e-3f);
}

// In the 800 x 800 case the width decides: 800 / 1920 is about 0.417, the canvas is 450 high, and
// the remaining 350 is split into bars of 175.
INSTANTIATE_TEST_SUITE_P(
    WindowShapes, LetterboxFitTest,
    ::testing::Values(FitCase{1920, 1080, 1, {0, 0}}, FitCase{960, 540, 0.5f, {0, 0}},
                      // Taller than 16:9: bars above and below.
                      FitCase{1920, 1440, 1, {0, 180}},
                      // Wider: bars left and right.
                      FitCase{2560, 1080, 1, {320, 0}},
                      FitCase{800, 800, 800.0f / 1920, {0, (800 - 1080 * 800.0f / 1920) / 2}}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST(LetterboxTest, FlipsYBetweenWindowAndDesign) {
    Letterbox box(kDesign, 1920, 1440);
    // The design origin is the canvas' lower-left corner, just above the lower bar.
    ExpectNear(box.DesignToWindow({0, 0}), {0, 1260});
    // At scale 1, window y is 180 + (1080 - design y): 1260 for the bottom edge, 180 for the top.
    ExpectNear(box.DesignToWindow({1920, 1080}), {1920, 180});
    ExpectNear(box.WindowToDesign({0, 180}), {0, 1080});
    ExpectNear(box.WindowToDesign({960, 720}), {960, 540});
}

TEST(LetterboxTest, WindowAndDesignPointsRoundTrip) {
    Letterbox box(kDesign, 1366, 900);
    for (Vector2 p : {Vector2{0, 0}, Vector2{1920, 1080}, Vector2{123.5f, 987.25f}})
        ExpectNear(box.WindowToDesign(box.DesignToWindow(p)), p);
}

TEST(LetterboxTest, PointsInTheBarsLieOutsideTheCanvas) {
    Letterbox box(kDesign, 2560, 1080);
    // Points are not clamped: the left bar is 320 wide, so window x 100 becomes -220 and 2500
    // becomes 2180.
    EXPECT_LT(box.WindowToDesign({100, 500}).x, 0);
    EXPECT_GT(box.WindowToDesign({2500, 500}).x, 1920);
}

TEST(LetterboxTest, NormalizedTouchesUseTheWholeWindow) {
    Letterbox box(kDesign, 1920, 1440);
    ExpectNear(box.NormalizedToDesign({0.5f, 0.5f}), {960, 540});
    // 0.125 of 1440 is 180, where the top bar ends.
    ExpectNear(box.NormalizedToDesign({0, 0.125f}), {0, 1080});
}

TEST(LetterboxTest, WindowWithoutAreaMapsToTheOrigin) {
    Letterbox box(kDesign, 0, 0);
    // A zero scale marks a window without area; converting back must not divide by it.
    EXPECT_EQ(box.scale(), 0);
    ExpectNear(box.WindowToDesign({10, 10}), {0, 0});
    Letterbox negative(kDesign, -5, 100);
    EXPECT_EQ(negative.scale(), 0);
}

}  // namespace

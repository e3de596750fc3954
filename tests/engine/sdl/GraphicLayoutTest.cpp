#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GraphicLayout.h"

using namespace engine;
using namespace engine::GraphicLayout;
using Method = Image::FillMethod;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

// Area of a triangle fan in (u, v) units.
float FanArea(const Fan& fan) {
    float area = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vector2 a = fan[i] - fan[0];
        const Vector2 b = fan[i + 1] - fan[0];
        area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

TEST(GraphicLayoutTest, LinearFillShowsTheShareFromItsOrigin) {
    ExpectRect(LinearFill(Method::Horizontal, 0, 0.25f).area, {0, 0, 0.25f, 1});
    ExpectRect(LinearFill(Method::Horizontal, 1, 0.25f).area, {0.75f, 0, 0.25f, 1});
    ExpectRect(LinearFill(Method::Vertical, 0, 0.4f).area, {0, 0, 1, 0.4f});
    ExpectRect(LinearFill(Method::Vertical, 1, 0.4f).area, {0, 0.6f, 1, 0.4f});
    // The picture is cut, not squeezed: the same part of it shows.
    const Patch p = LinearFill(Method::Horizontal, 0, 0.3f);
    ExpectRect(p.picture, p.area);
    // Out-of-range amounts are clamped.
    ExpectRect(LinearFill(Method::Horizontal, 0, 1.7f).area, {0, 0, 1, 1});
    ExpectRect(LinearFill(Method::Horizontal, 0, -1).area, {0, 0, 0, 1});
}

// The fill grows with the angle, not the area; at these amounts the swept area is the same
// share of the rectangle because the sweep ends on a corner or the middle of an edge.
struct RadialCase {
    Method method;
    std::vector<float> amounts;
};

TEST(GraphicLayoutTest, RadialFillCoversItsShareOfTheRectangle) {
    const RadialCase cases[] = {{Method::Radial360, {0.125f, 0.25f, 0.5f, 0.625f, 1}},
                                {Method::Radial180, {0.5f, 1}},
                                {Method::Radial90, {0.5f, 1}}};
    for (const RadialCase& c : cases) {
        const Method method = c.method;
        for (int origin = 0; origin < 4; ++origin) {
            for (bool clockwise : {true, false}) {
                for (float amount : c.amounts) {
                    const Fan fan = RadialFill(method, origin, clockwise, amount);
                    EXPECT_NEAR(FanArea(fan), amount, 1e-4f)
                        << static_cast<int>(method) << " origin " << origin << " cw " << clockwise
                        << " amount " << amount;
                    for (Vector2 p : fan) {
                        EXPECT_GE(p.x, -1e-4f);
                        EXPECT_LE(p.x, 1 + 1e-4f);
                        EXPECT_GE(p.y, -1e-4f);
                        EXPECT_LE(p.y, 1 + 1e-4f);
                    }
                }
            }
        }
    }
    EXPECT_TRUE(RadialFill(Method::Radial360, 0, true, 0).empty());
}

TEST(GraphicLayoutTest, RadialFillGrowsWithTheAmount) {
    for (bool clockwise : {true, false}) {
        float previous = 0;
        for (float amount = 0.05f; amount <= 1; amount += 0.05f) {
            const float area = FanArea(RadialFill(Method::Radial180, 1, clockwise, amount));
            EXPECT_GT(area, previous);
            previous = area;
        }
    }
}

TEST(GraphicLayoutTest, ClockwiseRadialFromTheTopSweepsTheRightHalfFirst) {
    // Like a clock hand from twelve to three: the upper-right quarter.
    const Fan fan = RadialFill(Method::Radial360, 2, true, 0.25f);
    for (Vector2 p : fan) {
        EXPECT_GE(p.x, 0.5f - 1e-4f);
        EXPECT_GE(p.y, 0.5f - 1e-4f);
    }
    const Fan other = RadialFill(Method::Radial360, 2, false, 0.25f);
    for (Vector2 p : other) EXPECT_LE(p.x, 0.5f + 1e-4f);
}

TEST(GraphicLayoutTest, SlicedKeepsCornersAtTheirSize) {
    // A 340 x 190 panel from a picture 100 x 100 with a 20 unit border.
    const auto patches = Sliced({340, 190}, {100, 100}, 20);
    ASSERT_EQ(patches.size(), 9u);
    ExpectRect(patches[0].area, {0, 0, 20.0f / 340, 20.0f / 190});
    ExpectRect(patches[0].picture, {0, 0, 0.2f, 0.2f});
    ExpectRect(patches[4].area, {20.0f / 340, 20.0f / 190, 300.0f / 340, 150.0f / 190});
    ExpectRect(patches[4].picture, {0.2f, 0.2f, 0.6f, 0.6f});
    float covered = 0;
    for (const Patch& p : patches) covered += p.area.width * p.area.height;
    EXPECT_NEAR(covered, 1, 1e-4f);
}

TEST(GraphicLayoutTest, SlicedBordersShrinkInASmallRectangle) {
    const auto patches = Sliced({30, 100}, {100, 100}, 20);
    // Both horizontal borders meet in the middle; no middle column is left.
    ASSERT_EQ(patches.size(), 6u);
    ExpectRect(patches[0].area, {0, 0, 0.5f, 15.0f / 100});
    // Without a border it is one patch.
    EXPECT_EQ(Sliced({30, 100}, {100, 100}, 0).size(), 1u);
}

TEST(GraphicLayoutTest, AspectFitCentresThePicture) {
    ExpectRect(AspectFit({200, 100}, {50, 50}), {0.25f, 0, 0.5f, 1});
    ExpectRect(AspectFit({100, 200}, {50, 50}), {0, 0.25f, 1, 0.5f});
    ExpectRect(AspectFit({100, 100}, {0, 0}), {0, 0, 1, 1});
}

TEST(GraphicLayoutTest, AlignedPlacesTheBlockPerAlignment) {
    using A = Text::Alignment;
    const Vector2 rect{200, 100};
    const Vector2 text{50, 20};
    ExpectRect(Aligned(rect, text, A::UpperLeft), {0, 0.8f, 0.25f, 0.2f});
    ExpectRect(Aligned(rect, text, A::MiddleCenter), {0.375f, 0.4f, 0.25f, 0.2f});
    ExpectRect(Aligned(rect, text, A::LowerRight), {0.75f, 0, 0.25f, 0.2f});
    // Wider than its rectangle, a centred text spills out on both sides.
    ExpectRect(Aligned(rect, {400, 20}, A::MiddleCenter), {-0.5f, 0.4f, 2, 0.2f});
    ExpectRect(Aligned({0, 100}, text, A::MiddleCenter), {0, 0, 0, 0});
}

}  // namespace

TEST(GraphicLayoutTest, SplitCountKeepsEachPieceUnderTheLimit) {
    EXPECT_EQ(SplitCount(1000, 100, 1e6), 1);
    EXPECT_EQ(SplitCount(1000, 100, 1e5 + 1), 1);
    EXPECT_EQ(SplitCount(1000, 100, 1e5), 2);  // at the limit is over it
    for (float area : {5e4f, 5e5f, 2.07e6f, 8.3e6f}) {
        const int n = SplitCount(area, 1920, 2.6e8);
        EXPECT_LT(area / static_cast<float>(n * n) * 1920, 2.6e8f) << area;
        if (n > 1) {
            // One piece fewer per side would not do: no needless cutting.
            EXPECT_GE(area / static_cast<float>((n - 1) * (n - 1)) * 1920, 2.6e8f) << area;
        }
    }
    EXPECT_EQ(SplitCount(1e9f, 1e3f, 0), 1);  // no limit
}

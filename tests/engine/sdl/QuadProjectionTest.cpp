#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/GraphicLayout.h"
#include "engine/QuadProjection.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

using namespace engine;

namespace {

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class QuadProjectionTest : public ::testing::Test {
protected:
    Scene scene;
    Letterbox fullHd{{1920, 1080}, 1920, 1080};

    RectTransform* Card(Vector3 position, Vector3 euler = {}) {
        GameObject* object = scene.CreateGameObject("card");
        auto* rect = object->AddComponent<RectTransform>(Vector2{190, 271.25f});
        object->transform().SetPosition(position);
        object->transform().SetLocalEulerAngles(euler);
        return rect;
    }

    Camera* CameraAt(Vector3 position) {
        GameObject* object = scene.CreateGameObject("Main Camera");
        object->SetTag("MainCamera");
        object->transform().SetPosition(position);
        return object->AddComponent<Camera>();
    }
};

TEST_F(QuadProjectionTest, UnrotatedRectangleLandsWhereTheCanvasSaysWithYDown) {
    Camera* camera = CameraAt({960, 540, -100});
    QuadProjection projection(camera, fullHd);
    const ScreenQuad quad = projection.Project(*Card({300, 200, 0}));
    // Lower-left of the card: x 300 - 95, y 200 - 135.6 up from the bottom.
    ExpectNear(quad.corners[0], {205, 1080 - 64.375f});
    ExpectNear(quad.corners[2], {395, 1080 - 335.625f});
    EXPECT_TRUE(quad.IsAxisAligned());
}

TEST_F(QuadProjectionTest, CameraOffsetAndLetterboxBothApply) {
    Camera* camera = CameraAt({1060, 540, -100});  // looks 100 units further right
    QuadProjection projection(camera, Letterbox({1920, 1080}, 960, 720));
    // World (1060, 540) is the centre of the view, the centre of the window.
    ExpectNear(projection.WorldToWindow({1060, 540, 5}), {480, 360});
    ExpectNear(projection.DesignVectorToWindow({10, 10}), {5, -5});
}

TEST_F(QuadProjectionTest, WithoutCameraTheWorldIsTheCanvas) {
    QuadProjection projection(nullptr, fullHd);
    ExpectNear(projection.WorldToWindow({0, 0, 0}), {0, 1080});
}

TEST_F(QuadProjectionTest, FlipAboutYNarrowsTheCardToItsEdge) {
    QuadProjection projection(nullptr, fullHd);
    const float widths[] = {0, 60, 90, 120, 180};
    const float expected[] = {190, 95, 0, 95, 190};
    for (int i = 0; i < 5; ++i) {
        const ScreenQuad quad = projection.Project(*Card({500, 500, 0}, {0, widths[i], 0}));
        const float width = std::abs(quad.corners[3].x - quad.corners[0].x);
        EXPECT_NEAR(width, expected[i], 0.05f) << widths[i] << " degrees";
        // Height is untouched by a turn about the vertical axis.
        EXPECT_NEAR(std::abs(quad.corners[1].y - quad.corners[0].y), 271.25f, 0.05f);
    }
    // Past the edge the quad is mirrored: its winding flips.
    const float front = projection.Project(*Card({500, 500, 0}, {0, 30, 0})).DoubleArea();
    const float back = projection.Project(*Card({500, 500, 0}, {0, 150, 0})).DoubleArea();
    EXPECT_LT(front * back, 0);
    EXPECT_NEAR(projection.Project(*Card({500, 500, 0}, {0, 90, 0})).DoubleArea(), 0, 1);
}

TEST_F(QuadProjectionTest, TurnAboutZKeepsShapeAndTurnsCorners) {
    QuadProjection projection(nullptr, fullHd);
    const ScreenQuad quad = projection.Project(*Card({500, 500, 0}, {0, 0, 90}));
    EXPECT_TRUE(quad.IsAxisAligned());
    // A quarter turn counter-clockwise on the canvas puts the lower-left corner at the right,
    // below the centre on the canvas (so further down in the window).
    ExpectNear(quad.corners[0], {500 + 135.625f, 1080 - (500 - 95)});
    EXPECT_FALSE(projection.Project(*Card({500, 500, 0}, {0, 0, 30})).IsAxisAligned());
}

TEST(ScreenQuadTest, SubAreasFollowTheQuadsOwnAxes) {
    // A quad turned a quarter: u runs down the window, v runs right.
    const ScreenQuad quad{{{0, 0}, {10, 0}, {10, 20}, {0, 20}}};
    ExpectNear(quad.At(1, 0), {0, 20});
    ExpectNear(quad.At(0.5f, 0.5f), {5, 10});
    const ScreenQuad half = quad.Sub({0, 0, 0.5f, 1});
    ExpectNear(half.corners[0], {0, 0});
    ExpectNear(half.corners[2], {10, 10});
}

TEST(ScreenQuadTest, SnappingMovesByLessThanAPixelAndKeepsSize) {
    const ScreenQuad quad{{{10.4f, 20.6f}, {10.4f, 0.6f}, {40.4f, 0.6f}, {40.4f, 20.6f}}};
    const ScreenQuad snapped = quad.SnappedToPixels();
    ExpectNear(snapped.corners[0], {10, 21}, 1e-4f);
    ExpectNear(snapped.corners[2], {40, 1}, 1e-4f);
}

}  // namespace

namespace {

// The patches of a sliced picture placed at a fraction of a pixel, each on whole pixels: every
// patch's right and upper edges are the next patch's left and lower edges, so no pixel column or
// row is left half covered between them.
TEST(ScreenQuadRoundingTest, SlicedPatchesOnWholePixelsMeetWithoutAGap) {
    const ScreenQuad panel{{{10.4f, 140.7f}, {10.4f, 20.2f}, {402.6f, 20.2f}, {402.6f, 140.7f}}};
    const auto patches = GraphicLayout::Sliced({390, 120}, {64, 64}, 14.3f);
    ASSERT_EQ(patches.size(), 9u);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const ScreenQuad a = panel.Sub(patches[row * 3 + col].area).RoundedToPixels();
            for (const Vector2& corner : a.corners) {
                EXPECT_EQ(corner.x, std::round(corner.x));
                EXPECT_EQ(corner.y, std::round(corner.y));
            }
            if (col < 2) {
                const ScreenQuad right = panel.Sub(patches[row * 3 + col + 1].area).RoundedToPixels();
                EXPECT_EQ(a.corners[3].x, right.corners[0].x) << "row " << row << " col " << col;
            }
            if (row < 2) {
                const ScreenQuad above = panel.Sub(patches[(row + 1) * 3 + col].area).RoundedToPixels();
                EXPECT_EQ(a.corners[1].y, above.corners[0].y) << "row " << row << " col " << col;
            }
        }
    }
}

}  // namespace

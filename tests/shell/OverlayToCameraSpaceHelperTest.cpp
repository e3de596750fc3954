/*
 * Checks the conversion between screen points and world points in both directions, first with a
 * tagged main camera and then with none.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "shell/OverlayToCameraSpaceHelper.h"

using namespace engine;

TEST(OverlayToCameraSpaceHelperTest, ScreenPointsLandOnThePlaneInFrontOfTheMainCamera) {
    Scene scene;
    GameObject* eye = scene.CreateGameObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    // The screen centre (960, 540) must land on the camera's own x and y, so the corner (0, 0)
    // lands at 1000 - 960 = 40 and 600 - 540 = 60.
    eye->transform().SetPosition({1000, 600, -100});
    const Vector3 world = OverlayToCameraSpaceHelper::ConvertOverlayPositonToCameraSpace(
        Vector3{960, 540, 42});  // the third component is ignored
    EXPECT_EQ(world, (Vector3{1000, 600, 0}));
    EXPECT_EQ(OverlayToCameraSpaceHelper::ConvertOverlayPositonToCameraSpace(Vector2{0, 0}),
              (Vector3{40, 60, 0}));
    // On the way back the third component is the distance from the camera: 0 - (-100) = 100.
    EXPECT_EQ(OverlayToCameraSpaceHelper::ConvertCameraSpaceToOverlayPos(world),
              (Vector3{960, 540, 100}));
}

TEST(OverlayToCameraSpaceHelperTest, WithoutACameraScreenAndWorldCoincide) {
    Scene scene;
    EXPECT_EQ(OverlayToCameraSpaceHelper::ConvertOverlayPositonToCameraSpace(Vector2{12, 34}),
              (Vector3{12, 34, 0}));
    EXPECT_EQ(OverlayToCameraSpaceHelper::ConvertCameraSpaceToOverlayPos({12, 34, 5}),
              (Vector3{12, 34, 5}));
}

// World rotations are remembered between reads: every change above a transform must reach it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Scene.h"

using namespace engine;

namespace {

void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f);
}

}  // namespace

TEST(TransformWorldRotation, FollowsEveryChangeAboveItAfterBeingRead) {
    Scene scene;
    Transform& table = scene.CreateGameObject("table")->transform();
    Transform& hand = scene.CreateGameObject("hand", &table)->transform();
    Transform& card = scene.CreateGameObject("card", &hand)->transform();
    Transform& other = scene.CreateGameObject("other")->transform();
    card.SetLocalEulerAngles({0, 0, 10});
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 10}));

    table.SetLocalEulerAngles({0, 0, 30});  // two levels up
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 40}));
    EXPECT_NEAR(card.eulerAngles().z, 40, 1e-3);
    hand.SetLocalRotation(Quaternion::Euler({0, 180, 0}));
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 30}) *
                                            Quaternion::Euler({0, 180, 0}) *
                                            Quaternion::Euler({0, 0, 10}));

    other.SetLocalEulerAngles({0, 0, 90});
    card.SetParent(&other, false);  // the local angles stay, the world follows the new parent
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 100}));
    card.SetParent(&hand, true);  // the world stays
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 100}));
    other.SetLocalEulerAngles({0, 0, 0});
    ExpectSameRotation(card.rotation(), Quaternion::Euler({0, 0, 100}));

    // A whole subtree read once, then turned at its root.
    Transform& copy = scene.Instantiate(hand.gameObject(), &other)->transform();
    ExpectSameRotation(copy.GetChild(0)->rotation(),
                       Quaternion::Euler({0, 0, 100}) * Quaternion::Euler({0, 0, -30}));
    other.SetEulerAngles({0, 0, 30});
    ExpectSameRotation(copy.GetChild(0)->rotation(), Quaternion::Euler({0, 0, 100}));
    EXPECT_NEAR(copy.GetChild(0)->up().x, -std::sin(100 * 3.14159265f / 180), 1e-4);
}

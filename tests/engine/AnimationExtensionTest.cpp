/*
 * Checks the animation helpers on a card parented to a hand, with the scene stepped by hand in
 * frames of 0.05 s. A helper starts its tween and returns a handle, and Scene::Step moves the
 * tween on, so results are read between steps. The cases cover target values, default and given
 * durations, and a fade replaced by another before its end.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/tween/AnimationExtension.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

struct AnimFixture {
    Scene scene;
    GameObject* hand = scene.CreateGameObject("hand");
    GameObject* card = scene.CreateGameObject("card", &hand->transform());
    Transform& t = card->transform();

    void Step(float seconds) {
        // Rounded to whole frames, since a float quotient may fall just under the integer: 0.25 s
        // is 5 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) scene.Step(0.05f);
    }
};

}  // namespace

TEST(AnimationExtensionTest, ParentScaleLandsOnTheParentsScaleTimesTheFactor) {
    AnimFixture f;
    f.hand->transform().SetLocalScale({0.8f, 0.8f, 1});
    // The card's own scale is where the animation starts and has no part in its target.
    f.t.SetLocalScale({2, 2, 2});
    bool done = false;
    engine::AnimationExtension::AnimateParentScale(f.t, 0.95f).OnComplete([&] { done = true; });
    f.Step(0.2f);
    // Four frames of the default five have run, so the scale is still above 0.76.
    EXPECT_FALSE(done);
    EXPECT_GT(f.t.localScale().x, 0.8f * 0.95f);
    f.Step(0.05f);
    EXPECT_TRUE(done);
    EXPECT_EQ(f.t.localScale(), (Vector3{0.8f * 0.95f, 0.8f * 0.95f, 0.95f}));
}

TEST(AnimationExtensionTest, DefaultAndGivenTimes) {
    AnimFixture f;
    // Both animations on the card run side by side, as do the two on the hand; neither pair may
    // stop its partner.
    auto rotate = engine::AnimationExtension::AnimateLocalRotation(f.t, {0, 180, 0});  // -1: 0.25 s
    auto slowRotate =
        engine::AnimationExtension::AnimateLocalRotation(f.hand->transform(), {0, 0, 30}, 1);
    auto move = engine::AnimationExtension::AnimatePosition(f.t, {500, 300, 0});
    auto localMove =
        engine::AnimationExtension::AnimateLocalPosition(f.hand->transform(), {10, 0, 0}, 0.5f);
    EXPECT_NEAR(rotate.Duration(), 0.25, 1e-6);
    EXPECT_NEAR(move.Duration(), 0.25, 1e-6);
    f.Step(0.25f);
    EXPECT_FALSE(rotate.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(slowRotate.IsActive());
    EXPECT_TRUE(localMove.IsActive());
    EXPECT_EQ(f.t.localEulerAngles(), (Vector3{0, 180, 0}));
    f.Step(0.25f);
    EXPECT_EQ(f.hand->transform().localPosition(), (Vector3{10, 0, 0}));
}

TEST(AnimationExtensionTest, ShowAndHideSetTheFlagsAtOnceAndTheLatestFadeWins) {
    AnimFixture f;
    auto* cg = f.card->AddComponent<CanvasGroup>();
    cg->SetAlpha(0);
    cg->interactable = false;
    cg->blocksRaycasts = false;
    bool shownToTheEnd = false;
    engine::AnimationExtension::ShowCG(cg, 0.35f).OnComplete([&] { shownToTheEnd = true; });
    EXPECT_TRUE(cg->interactable);
    EXPECT_TRUE(cg->blocksRaycasts);
    f.Step(0.1f);
    EXPECT_GT(cg->alpha, 0);
    engine::AnimationExtension::HideCG(cg, 0.35f);
    EXPECT_FALSE(cg->interactable);
    EXPECT_FALSE(cg->blocksRaycasts);
    // Longer than either fade, so a show still running would have lifted the alpha again and set
    // the flag.
    f.Step(0.5f);
    EXPECT_EQ(cg->alpha, 0);
    EXPECT_FALSE(shownToTheEnd);  // the show was stopped, so its ending never ran
    // No group means no tween: the handle comes back inactive and can still be asked.
    EXPECT_FALSE(engine::AnimationExtension::ShowCG(nullptr, 0.35f).IsActive());
    EXPECT_FALSE(engine::AnimationExtension::HideCG(nullptr, 0.35f).IsActive());
}

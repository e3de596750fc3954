/*
 * Steps a bare scene by hand to check the floating score label: how it rises, and that it reports
 * its end and leaves the scene after four seconds. Each test registers the template first,
 * instantiates "Score" under a card and then calls SetScore, which moves the label up to three
 * levels higher in the tree while its place on the screen stays the same.
 */
#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "scoring/ScoreAnimation.h"

using namespace engine;

namespace {

TEST(ScoreAnimationTest, FloatsUpFromItsCardThreeLevelsUpAndGoesAfterFourSeconds) {
    Scene scene;
    RegisterScoreTemplate();
    GameObject* table = scene.CreateGameObject("Table");
    GameObject* area = scene.CreateGameObject("HandArea", &table->transform());
    GameObject* hand = scene.CreateGameObject("Hand", &area->transform());
    hand->transform().SetLocalPosition({300, 200, 0});
    GameObject* card = scene.CreateGameObject("Card", &hand->transform());
    card->transform().SetLocalPosition({50, 10, 0});

    GameObject* copy = Assets::Instance().Instantiate("Score", scene, &card->transform());
    ASSERT_NE(copy, nullptr);
    auto* label = copy->GetComponent<ScoreAnimation>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->scoreTxt->raycastTarget);
    int gone = 0;
    label->OnScoreAnimationDestroyedCB.Add([&gone](ScoreAnimation*) { ++gone; });

    label->SetScore(7);
    EXPECT_EQ(label->scoreTxt->text, "+7");
    // Counting the card as the first level, HandArea is the third. The world position stays at 300
    // + 50 and 200 + 10 although the parent changed.
    EXPECT_EQ(copy->transform().parent(), &area->transform());
    EXPECT_FLOAT_EQ(copy->transform().position().x, 350);
    EXPECT_FLOAT_EQ(copy->transform().position().y, 210);

    auto runTo = [&scene](double t) {
        while (!scene.clock().IsDue(t)) scene.Step(0.05f);
    };
    runTo(1.0);
    EXPECT_NEAR(copy->transform().localScale().x, 1.0f, 1e-4);
    runTo(2.0);
    EXPECT_NEAR(copy->transform().position().y, 220.0f, 1e-3);
    // One frame on either side of 4 s: the callback must not come early and must come once.
    runTo(3.95);
    EXPECT_EQ(gone, 0);
    runTo(4.05);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(scene.FindObjectOfType<ScoreAnimation>(true), nullptr);
}

TEST(ScoreAnimationTest, ALabelNearTheTopGoesAsFarUpAsTheTreeAllows) {
    Scene scene;
    RegisterScoreTemplate();
    GameObject* card = scene.CreateGameObject("Card");
    card->transform().SetLocalPosition({100, 100, 0});
    GameObject* copy = Assets::Instance().Instantiate("Score", scene, &card->transform());
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<ScoreAnimation>()->SetScore(10);
    // The card is itself a root, so the climb ends there and the label becomes a root too.
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(copy->transform().position().x, 100);
}

}  // namespace

/*
 * Checks a blinking text, a bobbing object and a button that cycles the sorting of a hand. The
 * first two run in the fixture's scene, stepped in small fixed frames up to a chosen game time
 * before each look at the result. The button is tried on a card table of its own by calling its
 * handler directly, with no frames in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "shell/FontSizeEffect.h"
#include "shell/ObjectBobbing.h"
#include "shell/SortingBtn.h"
#include "tests/table/HandTestScene.h"

using namespace engine;

namespace {

// RunTo can pass the time it is given by up to about one such frame, which the tolerances below
// have to allow for.
constexpr float kFrame = 0.01f;

class EffectsTest : public ::testing::Test {
protected:
    Scene scene;

    // Steps until game time `t` (seconds since the scene began).
    void RunTo(double t) {
        while (!scene.clock().IsDue(t)) scene.Step(kFrame);
    }
};

TEST_F(EffectsTest, TheBlinkEffectBlinksFourTimesThenStaysVisible) {
    GameObject* object = scene.CreateGameObject("Balance");
    auto* text = object->AddComponent<Text>("250");
    text->fontSize = 30;
    auto* effect = object->AddComponent<FontSizeEffect>();
    scene.Step(kFrame);  // first enabled: the effect starts now
    // The clock is read after the first step, so the times in the timeline count from the moment
    // the effect was enabled.
    const double begin = scene.clock().time();
    EXPECT_EQ(effect->textComponent, text);
    EXPECT_EQ(effect->originalFontSize, 30.0f);

    // (time since the start, alpha): in at each half period, out at each full one.
    const std::pair<double, float> timeline[] = {{0.5, 1}, {1.0, 0}, {1.5, 1}, {2.0, 0}, {2.5, 1},
                                                 {3.0, 0}, {3.5, 1}, {4.0, 1}, {9.0, 1}};
    for (const auto& [t, alpha] : timeline) {
        RunTo(begin + t);
        // A fade takes half a second, so with an even fade one frame of 0.01 s changes alpha by
        // 0.02; the tolerance covers one late frame.
        EXPECT_NEAR(text->GetAlpha(), alpha, 0.03f) << "at " << t;
    }
    // The effect works on alpha and must leave the font size alone.
    EXPECT_EQ(text->fontSize, 30);
}

TEST_F(EffectsTest, PlayingTheBlinkAgainStartsItOver) {
    GameObject* object = scene.CreateGameObject("Balance");
    auto* text = object->AddComponent<Text>("250");
    auto* effect = object->AddComponent<FontSizeEffect>();
    scene.Step(kFrame);
    const double begin = scene.clock().time();
    RunTo(begin + 2.25);
    effect->PlayFontSizeEffect();
    // The first run would have ended visible at 4; the second is in its third blink then.
    RunTo(begin + 4.25 + 0.01);
    // This is 2.01 s into the second run, where the timeline of the test above has the text just
    // faded out.
    EXPECT_LT(text->GetAlpha(), 0.9f);
    // Started at 2.25, the second run lasts its four seconds until 6.25; the extra 0.05 leaves a
    // few frames for it to finish.
    RunTo(begin + 6.25 + 0.05);
    EXPECT_NEAR(text->GetAlpha(), 1.0f, 1e-6f);
}

TEST_F(EffectsTest, BobbingRisesAndFallsOnGameTimeAroundItsStart) {
    GameObject* object = scene.CreateGameObject("Coin");
    object->transform().SetPosition({100, 200, 5});
    object->AddComponent<ObjectBobbing>();
    // The second and fourth times are close to a quarter and three quarters of a sine turn, where
    // y is at its highest, 203, and its lowest, 197.
    for (double t : {0.5, 1.5707963, 3.0, 4.712389}) {
        RunTo(t);
        // The expected height uses the time really reached, not t, since the loop may stop
        // slightly after t.
        const double now = scene.clock().time();
        const Vector3 p = object->transform().position();
        EXPECT_FLOAT_EQ(p.x, 100);
        EXPECT_NEAR(p.y, 200 + 3 * std::sin(now), 1e-3) << t;
        EXPECT_FLOAT_EQ(p.z, 5);
    }
    const Vector3 held = object->transform().position();
    // At time scale 0 the scene is still stepped but game time stands still, so the height must be
    // exactly the same.
    scene.clock().SetTimeScale(0);
    for (int i = 0; i < 20; ++i) scene.Step(kFrame);
    EXPECT_EQ(object->transform().position().y, held.y);
}

TEST(SortingBtnTest, ThePressesCycleValuesColorsNoneAndSortTheHand) {
    HandTestScene table;
    Hand* hand = table.MakeHand("7H 2C KD 7S 3C AC");
    // The tag and the label child are in place before the SortingBtn is added, because the checks
    // right after it expect both to be found without a step.
    hand->gameObject().SetTag("PlayerHand");
    GameObject* button = table.scene.CreateGameObject("SortBtn");
    auto* label = table.scene.CreateGameObject("Label", &button->transform())->AddComponent<Text>();
    auto* sorting = button->AddComponent<SortingBtn>();

    EXPECT_EQ(sorting->playerHand, hand);
    EXPECT_EQ(label->text, "7777");
    // The button starts on Values, so the first press gives Colors. The fourth entry shows the
    // cycle starting over and leaves the hand sorted by Colors, which the last check relies on.
    const std::pair<SortingMethod, const char*> cycle[] = {{SortingMethod::Colors, "A234"},
                                                           {SortingMethod::None, "None"},
                                                           {SortingMethod::Values, "7777"},
                                                           {SortingMethod::Colors, "A234"}};
    for (const auto& [method, text] : cycle) {
        sorting->NextSorting();
        EXPECT_EQ(sorting->sortingMethod, method);
        EXPECT_EQ(hand->sortingMethod, method);
        EXPECT_EQ(label->text, text);
    }
    // By suits the clubs lie together in a run A-2-3.
    EXPECT_NE(HandTestScene::Order(*hand).find("AC 2C 3C"), std::string::npos)
        << HandTestScene::Order(*hand);
}

}  // namespace

/*
 * Exercises a seat's panel in a small scene built anew for each test: finding its parts, score and
 * bar, turn timer, name and picture. The fixture creates the child objects, adds the panel and
 * assigns some references by hand, leaving the others for the panel to find. Time moves only when
 * a test steps the scene, so the timer runs without real waiting.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scoring/PlayerUI.h"
#include "scoring/TurnTimer.h"

using namespace engine;

namespace {

// A seat's panel as on the table: background, picture, name, score label, score bar and the
// turn timer (a second slider) among its children. No match controller, so no stake.
class PlayerUITest : public ::testing::Test {
protected:
    Scene scene;
    PlayerUI* panel = nullptr;
    Slider* scoreBar = nullptr;

    void SetUp() override {
        GameObject* root = scene.CreateGameObject("PlayerUI");
        root->AddComponent<RectTransform>();
        root->AddComponent<Image>();
        GameObject* timerObject = Child("Timer", root);
        timerObject->AddComponent<CanvasGroup>();
        // This slider is created before the score bar, so taking the first slider among the
        // children would pick the wrong one.
        timerObject->AddComponent<Slider>();
        timerObject->AddComponent<TurnTimer>();
        scoreBar = Child("ScoreBar", root)->AddComponent<Slider>();
        scoreBar->SetMaxValue(100);

        // Added after the timer and the score bar so that both exist whenever the panel looks for
        // them. The background, timer and bar references are not assigned here; the first test
        // checks that they get filled in.
        panel = root->AddComponent<PlayerUI>();
        panel->playerAvatar = Child("Avatar", root)->AddComponent<Image>();
        panel->playerName = Child("Name", root)->AddComponent<Text>();
        panel->scoreText = Child("Score", root)->AddComponent<Text>();
        // Three entries make 0 to 2 the valid avatar numbers.
        panel->avatarSprites = {{"Avatars/0", {}}, {"Avatars/1", {}}, {"Avatars/2", {}}};
    }
    // Creates a child with a RectTransform and returns it, so the caller can add its own
    // components.
    GameObject* Child(const std::string& name, GameObject* parent) {
        GameObject* object = scene.CreateGameObject(name, &parent->transform());
        object->AddComponent<RectTransform>();
        return object;
    }
};

TEST_F(PlayerUITest, FindsItsBackgroundTimerAndTheScoreBarBesideTheTimer) {
    EXPECT_EQ(panel->UIPanel, panel->gameObject().GetComponent<Image>());
    ASSERT_NE(panel->timer, nullptr);
    EXPECT_EQ(panel->pointsSlider, scoreBar);
    // The profile editor is not part of this scene; the panel keeps its own picture.
    EXPECT_EQ(panel->avatarSelectionManager, nullptr);
}

TEST_F(PlayerUITest, ANewSeatStartsAtZeroWithItsOwnTimerActions) {
    int oldSeatMoves = 0;
    int newSeatMoves = 0;
    int warnings = 0;
    panel->ResetUI([&oldSeatMoves] { ++oldSeatMoves; });
    panel->AddScore(30);
    panel->AddScore(12);
    EXPECT_EQ(panel->GetScore(), 42);
    EXPECT_EQ(scoreBar->value(), 42.0f);

    // Hidden on purpose, to see that the next reset shows the bar again.
    scoreBar->gameObject().SetActive(false);
    // The second reset must replace the first seat's action, not add to it: when time runs out,
    // the old counter stays at 0 and the new one reaches exactly 1.
    panel->ResetUI([&newSeatMoves] { ++newSeatMoves; });
    panel->RegisterTimerIsEndingAction([&warnings] { ++warnings; });
    EXPECT_EQ(panel->GetScore(), 0);
    EXPECT_EQ(scoreBar->value(), 0.0f);
    EXPECT_TRUE(scoreBar->gameObject().activeSelf());

    panel->StartTimer();
    EXPECT_FALSE(panel->TimeIsOver());
    // At most 500 steps of 0.05 s, or 25 s of scene time, so a timer that never ends fails the
    // test instead of hanging it.
    for (int i = 0; i < 500 && !panel->TimeIsOver(); ++i) scene.Step(0.05f);
    EXPECT_TRUE(panel->TimeIsOver());
    EXPECT_EQ(oldSeatMoves, 0);
    EXPECT_EQ(newSeatMoves, 1);
    EXPECT_GE(warnings, 1);
}

TEST_F(PlayerUITest, ShowsGivenNamesInCapitalsAndKeepsTheLabelForNone) {
    panel->RefreshPlayerName("Lucky Luke");
    EXPECT_EQ(panel->playerName->text, "LUCKY LUKE");
    // An empty name counts as none given and must not blank the label.
    panel->RefreshPlayerName("");
    EXPECT_EQ(panel->playerName->text, "LUCKY LUKE");
}

TEST_F(PlayerUITest, ShowsTheAvatarOfTheGivenNumberAndRefusesOthers) {
    panel->RefreshAvatar(2);
    EXPECT_EQ(panel->playerAvatar->sprite.path, "Avatars/2");
    LogCapture log;
    // 3 is one past the last entry and -1 lies below the first. Each logs one message and leaves
    // picture 2 in place.
    panel->RefreshAvatar(3);
    panel->RefreshAvatar(-1);
    EXPECT_EQ(panel->playerAvatar->sprite.path, "Avatars/2");
    EXPECT_EQ(log.Count("PlayerUI: no avatar number"), 2);
}

TEST_F(PlayerUITest, WithoutAStakeTheScoreLabelIsLeftAlone) {
    // A marker text that no score format would produce, so any rewrite of the label shows up.
    panel->scoreText->text = "as laid out";
    panel->AddScore(5);
    EXPECT_EQ(panel->scoreText->text, "as laid out");
    // The maximum is still the 100 set in SetUp, since there is no stake to take another from.
    EXPECT_EQ(scoreBar->maxValue(), 100.0f);
}

}  // namespace

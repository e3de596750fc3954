/*
 * Checks which effects and music reach the audio device, using a recorder in place of real output.
 * Card sounds share a short lock that swallows those following too closely, while clicks pass
 * through it and renew it. Sounds arrive by direct calls, through a table's callbacks once
 * ListenTo has joined them, or from taps on controls. Time moves only when the scene is stepped,
 * so Run decides whether a lock has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "shell/ClickableBehaviour.h"
#include "shell/SoundManager.h"
#include "table/CardSounds.h"
#include "tests/support/RecordingAudio.h"

using namespace engine;

namespace {

// Two frames make 50 ms, inside the 75 ms lock; four make 100 ms, beyond it.
constexpr float kFrame = 0.025f;
const std::string kPick = "Sounds/PickCard";
const std::string kDrop = "Sounds/DropCard";
const std::string kClick = "Sounds/Click";

class SoundManagerTest : public ::testing::Test {
protected:
    // Declared before the scene: it is installed before the manager is created and, as members die
    // in reverse order, still there when the manager goes.
    RecordingAudio audio;
    Scene scene;
    SoundManager* sound = nullptr;

    SoundManagerTest() {
        sound = scene.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
        scene.Step(kFrame);
    }

    // Steps whole frames until the scene's clock has reached the target, so locks are measured in
    // scene time and not in real time.
    void Run(float seconds) {
        const double until = scene.clock().time() + seconds;
        while (!scene.clock().IsDue(until)) scene.Step(kFrame);
    }
    const std::vector<std::string>& Played() const { return audio.effects(); }
};

// The drop at 50 ms is swallowed and the one at 100 ms is heard. A swallowed sound therefore does
// not renew the lock, or only 50 ms would have passed. The medal sound comes in the same instant
// as the reverse sound and is lost.
TEST_F(SoundManagerTest, CardSoundsWithin75MillisecondsAreHeardOnce) {
    sound->PlayPickCardSound();
    Run(0.05f);
    sound->PlayDropCardSound();
    EXPECT_EQ(Played(), (std::vector<std::string>{kPick}));
    Run(0.05f);
    sound->PlayDropCardSound();
    EXPECT_EQ(Played(), (std::vector<std::string>{kPick, kDrop}));
    Run(0.1f);
    sound->PlayReverseCardSound();
    sound->PlayGetMedalSound();
    EXPECT_EQ(Played(), (std::vector<std::string>{kPick, kDrop, "Sounds/ReverseCard"}));
}

TEST_F(SoundManagerTest, AClickIsAlwaysHeardAndStartsALockOfItsOwn) {
    sound->PlayPickCardSound();
    Run(0.05f);
    sound->PlayClickSound();
    Run(0.05f);
    // 100 ms after the card but only 50 ms after the click.
    sound->PlayPickCardSound();
    EXPECT_EQ(Played(), (std::vector<std::string>{kPick, kClick}));
    Run(0.05f);
    sound->PlayPickCardSound();
    EXPECT_EQ(Played(), (std::vector<std::string>{kPick, kClick, kPick}));
}

// Music keeps its own switch in both directions. It is muted rather than stopped, so switching it
// back on does not start the track again and musicStarts stays 1.
TEST_F(SoundManagerTest, EffectsOffSilencesEverythingButTheMusicIsSwitchedApart) {
    EXPECT_EQ(audio.music(), "Sounds/Music");
    sound->SwitchSoundState(false);
    sound->PlayClickSound();
    sound->PlayPickCardSound();
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(audio.musicMuted());

    sound->SwitchMusicState(false);
    EXPECT_TRUE(audio.musicMuted());
    sound->SwitchSoundState(true);
    sound->PlayClickSound();
    EXPECT_EQ(Played(), (std::vector<std::string>{kClick}));
    EXPECT_TRUE(audio.musicMuted());
    sound->SwitchMusicState(true);
    EXPECT_FALSE(audio.musicMuted());
    EXPECT_EQ(audio.musicStarts(), 1);
}

TEST_F(SoundManagerTest, TheTableCardMomentsSoundUntilTheManagerGoes) {
    auto* table = scene.CreateGameObject("Table")->AddComponent<CardSounds>();
    CardSounds::CardPicked(scene);
    EXPECT_TRUE(Played().empty());  // not wired yet: the table is silent
    sound->ListenTo(*table);
    CardSounds::CardPicked(scene);
    Run(0.1f);
    CardSounds::CardDropped(scene);
    EXPECT_EQ(Played(), (std::vector<std::string>{kPick, kDrop}));

    // The destruction is complete after the next step. By then the manager must have taken its
    // callbacks off the table, or the next card would call into a dead object.
    scene.Destroy(&sound->gameObject());
    scene.Step(kFrame);
    EXPECT_EQ(SoundManager::InScene(scene), nullptr);
    EXPECT_TRUE(table->OnPickCardCB.empty());
    EXPECT_TRUE(table->OnDropCardCB.empty());
    EXPECT_TRUE(audio.music().empty());
    // Waits out the lock, so the silence that follows can only come from the missing manager.
    Run(0.1f);
    CardSounds::CardPicked(scene);
    EXPECT_EQ(Played().size(), 2u);
}

// The reverse order: the table dies while the manager is still joined to it.
TEST_F(SoundManagerTest, ATableGoneFirstLeavesTheManagerWhole) {
    GameObject* tableObject = scene.CreateGameObject("Table");
    sound->ListenTo(*tableObject->AddComponent<CardSounds>());
    scene.Destroy(tableObject);
    scene.Step(kFrame);
    CardSounds::CardPicked(scene);
    EXPECT_TRUE(Played().empty());
    // A new table is heard; the manager goes after it without touching the old one.
    sound->ListenTo(*scene.CreateGameObject("Table")->AddComponent<CardSounds>());
    CardSounds::CardDropped(scene);
    EXPECT_EQ(Played(), (std::vector<std::string>{kDrop}));
    // Nothing is compared afterwards; getting through the teardown without touching the dead table
    // is the result.
    scene.Destroy(&sound->gameObject());
    scene.Step(kFrame);
}

// --- Click sound of the controls ------------------------------------------------------------

class ClickSoundTest : public SoundManagerTest {
protected:
    GameObject* screen = nullptr;

    ClickSoundTest() {
        screen = scene.CreateGameObject("Screen");
        screen->AddComponent<CanvasGroup>();
    }

    // Builds a control the pointer can hit, 200 by 80, under the screen whose CanvasGroup can
    // disable it from above.
    Button* MakeButton(Vector2 at) {
        GameObject* object = scene.CreateGameObject("Button", &screen->transform());
        object->AddComponent<RectTransform>(Vector2{200, 80});
        object->transform().SetPosition({at.x, at.y, 0});
        object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        object->AddComponent<ClickableBehaviour>();
        return button;
    }
    // The extra 0.1 s outlasts the sound lock, so a missing click cannot be put down to timing.
    void Tap(Vector2 at) {
        scene.events().Tap(at);
        scene.Step(kFrame);
        Run(0.1f);
    }
};

// Disables the control in two ways, first by its own flag and then only by the group above it.
// Neither tap may add a sound or a press.
TEST_F(ClickSoundTest, ATapOnAnInteractableControlClicks) {
    Button* button = MakeButton({500, 500});
    int pressed = 0;
    button->onClick.Add([&pressed] { ++pressed; });

    Tap({500, 500});
    EXPECT_EQ(Played(), (std::vector<std::string>{kClick}));

    button->interactable = false;
    Tap({500, 500});
    screen->GetComponent<CanvasGroup>()->interactable = false;
    button->interactable = true;
    Tap({500, 500});
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_EQ(pressed, 1);
}

// The handler switches off the parent in the middle of the press. The click must still sound
// although the control is no longer active afterwards.
TEST_F(ClickSoundTest, AButtonThatSwitchesItsScreenOffStillClicks) {
    Button* button = MakeButton({500, 500});
    button->onClick.Add([this] { screen->SetActive(false); });
    Tap({500, 500});
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(Played(), (std::vector<std::string>{kClick}));
}

TEST_F(ClickSoundTest, APressThatEndsAwayFromTheControlMakesNoSound) {
    MakeButton({500, 500});
    scene.events().PointerDown({500, 500});
    scene.events().PointerUp({900, 900});
    scene.Step(kFrame);
    EXPECT_TRUE(Played().empty());
}

// Controls are found even under a panel that is off. The label has no button and is not counted,
// and the second call returns 0 because both buttons already have their sound.
TEST_F(ClickSoundTest, AttachToControlsGivesEachControlOneClickSound) {
    GameObject* panel = scene.CreateGameObject("Panel", &screen->transform());
    panel->SetActive(false);
    scene.CreateGameObject("A", &panel->transform())->AddComponent<Button>();
    scene.CreateGameObject("B", &panel->transform())->AddComponent<Button>();
    scene.CreateGameObject("Label", &panel->transform());
    EXPECT_EQ(ClickableBehaviour::AttachToControls(*panel), 2);
    EXPECT_EQ(ClickableBehaviour::AttachToControls(*panel), 0);
}

}  // namespace

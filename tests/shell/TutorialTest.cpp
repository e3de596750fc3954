/*
 * Walks the tutorial overlay through its pages and checks that the game stands still meanwhile.
 * Start_Tutorial opens the overlay, sets the scene's time scale to 0 and shows the first panel;
 * NextPanel or the button moves on, and passing the last page or skipping closes it and restores
 * the scale to 1. Panels are made from the built-in pages unless the scene supplies its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/tween/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/Tutorial_Panels.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.05f;

class TutorialTest : public ::testing::Test {
protected:
    Scene scene;
    GameObject* overlay = nullptr;
    Button* next = nullptr;
    Tutorial_Panels* tutorial = nullptr;

    TutorialTest() {
        overlay = scene.CreateGameObject("TutorialPanel");
        next = scene.CreateGameObject("Next", &overlay->transform())->AddComponent<Button>();
        overlay->SetActive(false);
        GameObject* holder = scene.CreateGameObject("Tutorial");
        tutorial = holder->AddComponent<Tutorial_Panels>();
        tutorial->Tutorial_Panel = overlay;
        tutorial->Next_Button = next;
    }

    // The panels that are on.
    std::vector<size_t> Shown() const {
        // Returns indices and not a count, so a test sees both which page is on and that no second
        // one is.
        std::vector<size_t> on;
        for (size_t i = 0; i < tutorial->Info_Panels.size(); ++i)
            if (tutorial->Info_Panels[i]->activeSelf()) on.push_back(i);
        return on;
    }
    std::string TextOf(size_t panel) const {
        return tutorial->Info_Panels[panel]->GetComponent<Text>()->text;
    }
};

TEST_F(TutorialTest, PagesThroughEveryPanelWhileTheGameStandsStill) {
    tutorial->Start_Tutorial();
    const size_t pages = Tutorial_Panels::Pages().size();
    ASSERT_EQ(tutorial->Info_Panels.size(), pages);
    ASSERT_GE(pages, 5u);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(scene.clock().timeScale(), 0.0f);

    for (size_t i = 0; i < pages; ++i) {
        EXPECT_EQ(tutorial->Current_Panel_Index, static_cast<int32_t>(i));
        EXPECT_EQ(Shown(), std::vector<size_t>{i});
        EXPECT_EQ(TextOf(i), Tutorial_Panels::Pages()[i]);
        // Frames go on while the time scale is 0, and the button has to work then, or the player
        // could not leave the tutorial.
        scene.Step(kFrame);
        ASSERT_TRUE(next->Press());
    }
    EXPECT_FALSE(tutorial->isShowing());
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(tutorial->Current_Panel_Index, 0);
    EXPECT_EQ(scene.clock().timeScale(), 1.0f);
}

// The timer of 1 s has used 0.5 s when the tutorial opens. The 200 frames behind the overlay, 10 s
// at normal speed, must not count. Nine frames later it stands at 0.95 s and has not fired; two
// more take it to 1.05 s, the second leaving room for rounding in the sums of 0.05.
TEST_F(TutorialTest, TheGameContinuesExactlyWhereItStood) {
    bool fired = false;
    engine::Timer timer(scene, 1.0f, [&fired] { fired = true; });
    for (int i = 0; i < 10; ++i) scene.Step(kFrame);  // 0.5 s of the timer gone

    tutorial->Start_Tutorial();
    for (int i = 0; i < 200; ++i) scene.Step(kFrame);
    tutorial->Skip_Tutorial();
    EXPECT_FALSE(fired);

    for (int i = 0; i < 9; ++i) scene.Step(kFrame);
    EXPECT_FALSE(fired);
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_TRUE(fired);
}

TEST_F(TutorialTest, SkipClosesFromAnyPageAndTheNextStartBeginsAtTheFirst) {
    tutorial->Start_Tutorial();
    tutorial->NextPanel();
    tutorial->NextPanel();
    tutorial->Skip_Tutorial();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(scene.clock().timeScale(), 1.0f);

    // Next on a closed tutorial shows nothing.
    tutorial->NextPanel();
    EXPECT_TRUE(Shown().empty());

    int otherPresses = 0;
    // Start_Tutorial replaces the button's listeners: this one, added between two runs, is never
    // called, and a press moves one page rather than two.
    next->onClick.Add([&otherPresses] { ++otherPresses; });
    tutorial->Start_Tutorial();
    EXPECT_EQ(Shown(), std::vector<size_t>{0});
    next->Press();
    EXPECT_EQ(Shown(), std::vector<size_t>{1});
    EXPECT_EQ(otherPresses, 0);
}

// With one panel supplied no pages are generated, so a single NextPanel already closes the
// overlay. No Next_Button is set here, so the tutorial must also run without one.
TEST_F(TutorialTest, PanelsGivenByTheSceneAreUsedAsTheyAre) {
    Scene own;
    GameObject* ownOverlay = own.CreateGameObject("Overlay");
    GameObject* only = own.CreateGameObject("Only", &ownOverlay->transform());
    auto* panels = own.CreateGameObject("Tutorial")->AddComponent<Tutorial_Panels>();
    panels->Tutorial_Panel = ownOverlay;
    panels->Info_Panels = {only};
    panels->Start_Tutorial();
    EXPECT_EQ(panels->Info_Panels.size(), 1u);
    EXPECT_TRUE(only->activeSelf());
    panels->NextPanel();
    EXPECT_FALSE(ownOverlay->activeSelf());
    EXPECT_EQ(own.clock().timeScale(), 1.0f);
}

}  // namespace

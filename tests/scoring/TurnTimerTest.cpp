/*
 * Drives a turn timer frame by frame through its countdown from 20 s. StartTimer shows and refills
 * it, the slider and the fill colour follow the time left, warnings repeat once less than 7 s
 * remain, and at zero it fires its finish callback once and hides. StopTimer or the controller's
 * OnGameFinishedCB ends the countdown without that callback. The last tests cover the tie to the
 * controller: either may be created first, a destroyed timer drops out of the callback list, and a
 * timer obeys the controller of its own scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "scoring/TurnTimer.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.05f;
constexpr Color kOwnColour{0, 1, 0.5f, 1};

// A turn timer laid out as on the table: a slider with its fill at "Fill Area/Fill", beside
// the scene's match controller.
class TurnTimerTest : public ::testing::Test {
protected:
    Scene scene;
    GameManager* manager = nullptr;
    TurnTimer* timer = nullptr;
    Image* fill = nullptr;
    std::vector<double> warnings;
    int expiries = 0;
    double expiredAt = -1;

    // The timer is added last, once the slider, its fill with its colour, the canvas group and the
    // controller are in place.
    void SetUp() override {
        manager = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        GameObject* root = scene.CreateGameObject("Timer");
        root->AddComponent<RectTransform>(Vector2{200, 20});
        root->AddComponent<CanvasGroup>();
        auto* slider = root->AddComponent<Slider>();
        GameObject* area = scene.CreateGameObject("Fill Area", &root->transform());
        area->AddComponent<RectTransform>();
        GameObject* fillObject = scene.CreateGameObject("Fill", &area->transform());
        slider->fillRect = fillObject->AddComponent<RectTransform>();
        fill = fillObject->AddComponent<Image>();
        fill->color = kOwnColour;
        timer = root->AddComponent<TurnTimer>();
        timer->OnTimerIsEndingCB.Add([this] { warnings.push_back(Now()); });
        timer->OnTimerFinishedCB.Add([this] {
            ++expiries;
            expiredAt = Now();
        });
    }

    double Now() const { return scene.clock().time(); }
    // Steps whole frames until the time is due, so it may end up to a frame late; the tolerances
    // of kFrame below allow for that.
    void Run(float seconds) {
        const double until = Now() + seconds;
        while (!scene.clock().IsDue(until)) scene.Step(kFrame);
    }
};

TEST_F(TurnTimerTest, StartsHiddenAndOverUntilStarted) {
    EXPECT_EQ(timer->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(timer->slider->maxValue(), 20.0f);
    EXPECT_TRUE(timer->TimeIsOver());
    Run(30);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(expiries, 0);
}

TEST_F(TurnTimerTest, WarnsUnderSevenSecondsRepeatsAfterAPauseAndExpiresOnceAtZero) {
    timer->StartTimer();
    Run(0.5f);
    EXPECT_FLOAT_EQ(timer->canvasGroup->alpha, 1.0f);
    EXPECT_FALSE(timer->TimeIsOver());
    // This makes 25.5 s in all, well past the 20, so that a second expiry or a late warning would
    // show.
    Run(25);

    // With the first warning at about 13.05 s and a gap of at most 4.1 s, the second comes by
    // 17.15 s, before the time runs out.
    ASSERT_GE(warnings.size(), 2u);
    // The first warning comes on the first frame with less than 7 s left.
    EXPECT_NEAR(warnings.front(), 13.0, kFrame + 1e-3);
    for (size_t i = 1; i < warnings.size(); ++i) {
        const double pause = warnings[i] - warnings[i - 1];
        EXPECT_GE(pause, 2.0 - 1e-3);
        // The pause ends in one frame's animation stage; the next frame's update warns.
        EXPECT_LE(pause, 4.0 + 2 * kFrame + 1e-3);
    }
    EXPECT_EQ(expiries, 1);
    EXPECT_NEAR(expiredAt, 20.0, kFrame + 1e-3);
    // None after the end: the warning of the last frame comes before the expiry.
    EXPECT_LE(warnings.back(), expiredAt);
    EXPECT_TRUE(timer->TimeIsOver());
    EXPECT_EQ(timer->timer, 0.0f);
    EXPECT_FALSE(timer->isTimerRunning);
    EXPECT_FALSE(timer->isTimerEnding);
    EXPECT_EQ(timer->slider->value(), 0.0f);
    EXPECT_EQ(fill->color, TurnTimer::kRed);
    EXPECT_EQ(timer->canvasGroup->alpha, 0.0f);
}

TEST_F(TurnTimerTest, ATurnEndingAtEightSecondsGivesNoWarningAndTheNextStartsAtTwenty) {
    timer->StartTimer();
    Run(12);
    // Stopped with 20 - 12 = 8 s left, above the 7 s limit. Stopping is not expiring, so
    // TimeIsOver stays false.
    timer->StopTimer();
    Run(10);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(expiries, 0);
    EXPECT_FALSE(timer->TimeIsOver());

    timer->StartTimer();
    scene.Step(kFrame);
    EXPECT_NEAR(timer->timer, 20.0f - kFrame, 1e-4);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(TurnTimerTest, FillTurnsFromItsOwnColourToRed) {
    timer->StartTimer();
    scene.Step(kFrame);
    // After one frame 19.95 / 20 = 0.9975 of the own colour is left, hence the wider tolerance.
    EXPECT_NEAR(fill->color.g, 1.0f, 0.01f);
    Run(10 - kFrame);
    EXPECT_NEAR(timer->timer, 10.0f, 1e-3);
    const Color halfway = Color::Lerp(TurnTimer::kRed, kOwnColour, 0.5f);
    EXPECT_NEAR(fill->color.r, halfway.r, 1e-3);
    EXPECT_NEAR(fill->color.g, halfway.g, 1e-3);
    EXPECT_NEAR(fill->color.b, halfway.b, 1e-3);
    EXPECT_NEAR(timer->slider->value(), 10.0f, 1e-3);
}

TEST_F(TurnTimerTest, TheEndOfARoundStopsEveryRunningTimer) {
    timer->StartTimer();
    // At 15 s there are 5 s left and one warning has come, at about 13.05 s; as the next is at
    // least 2 s after it, the count of one below is exact.
    Run(15);
    ASSERT_TRUE(timer->isTimerEnding);
    manager->OnGameFinishedCB.Invoke();
    EXPECT_FALSE(timer->isTimerRunning);
    EXPECT_FALSE(timer->isTimerEnding);
    const float left = timer->timer;
    Run(10);
    EXPECT_EQ(timer->timer, left);
    EXPECT_EQ(expiries, 0);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(timer->canvasGroup->alpha, 0.0f);
}

TEST(TurnTimerLifetimeTest, AGoneTimerLeavesItsControllersListAndItsPauseBehind) {
    Scene scene;
    auto* manager = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
    const size_t before = manager->OnGameFinishedCB.size();
    GameObject* root = scene.CreateGameObject("Timer");
    root->AddComponent<Slider>();
    auto* timer = root->AddComponent<TurnTimer>();
    timer->StartTimer();
    for (int i = 0; i < 300; ++i) scene.Step(kFrame);  // warned, pause pending
    EXPECT_EQ(manager->OnGameFinishedCB.size(), before + 1);
    scene.Destroy(root);
    scene.Step(kFrame);
    EXPECT_EQ(manager->OnGameFinishedCB.size(), before);
    // These 5 s are longer than the longest pause of about 4 s, so a pause that outlived the timer
    // would end within them.
    for (int i = 0; i < 100; ++i) scene.Step(kFrame);  // the pause's end must not run
    manager->OnGameFinishedCB.Invoke();
}

TEST(TurnTimerLifetimeTest, ATimerMadeBeforeItsControllerStopsWithIt) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Timer");
    root->AddComponent<Slider>();
    auto* timer = root->AddComponent<TurnTimer>();
    auto* manager = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
    // Gives the timer a frame in which to find the controller that was created after it.
    scene.Step(kFrame);
    timer->StartTimer();
    scene.Step(kFrame);
    manager->OnGameFinishedCB.Invoke();
    EXPECT_FALSE(timer->isTimerRunning);
}

TEST(TurnTimerLifetimeTest, TwoScenesTimersStopOnlyWithTheirOwnController) {
    struct Table {
        // Declared before manager, because members are initialised in this order and manager's
        // initialiser already uses the scene.
        Scene scene;
        GameManager* manager = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        TurnTimer* timer = nullptr;
        Table() {
            GameObject* root = scene.CreateGameObject("Timer");
            root->AddComponent<Slider>();
            timer = root->AddComponent<TurnTimer>();
            scene.Step(kFrame);
            timer->StartTimer();
        }
    };
    Table first;
    Table second;
    EXPECT_EQ(GameManager::InScene(first.scene), first.manager);
    EXPECT_EQ(GameManager::InScene(second.scene), second.manager);
    // The second table is ended first and the first must run on; ending the first afterwards
    // proves that its timer was listening at all.
    second.manager->OnGameFinishedCB.Invoke();
    EXPECT_TRUE(first.timer->isTimerRunning);
    EXPECT_FALSE(second.timer->isTimerRunning);
    first.manager->OnGameFinishedCB.Invoke();
    EXPECT_FALSE(first.timer->isTimerRunning);
}

}  // namespace

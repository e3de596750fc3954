/*
 * Steps small scenes by hand, one fixed frame length at a time, and compares the game times at
 * which timer actions ran with the times they were due. The fixture owns the scene and a journal,
 * and the actions it hands out append to that journal, so a test reads back both how often and
 * when something fired. Comparisons allow for float rounding, since game time is a sum of frame
 * lengths.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Scene.h"
#include "engine/tween/Timer.h"

using engine::Clock;
using engine::Scene;

namespace {

// A scene and the game times at which each timer action ran.
struct TimerFixture {
    Scene scene;
    std::vector<std::pair<int, double>> calls;

    // The action keeps a pointer to this fixture, so the fixture must stay where it is and outlive
    // the last step that can run it.
    std::function<void()> Call(int id) {
        return [this, id] { calls.emplace_back(id, scene.clock().time()); };
    }
    void Step(float dt, int frames) {
        for (int i = 0; i < frames; ++i) scene.Step(dt);
    }
};

}  // namespace

TEST(TimerTest, CallsOnceOnTheFirstFrameAtOrAfterItsTime) {
    // With 0.016 the 18th frame ends at 0.288 and the 19th at 0.304, so the call comes slightly
    // late; the other lengths reach 0.3 up to rounding.
    for (float dt : {1.0f / 60, 0.05f, 0.016f, 0.1f}) {
        SCOPED_TRACE(dt);
        TimerFixture f;
        engine::Timer timer(f.scene, 0.3f, f.Call(1));
        double lastBefore = 0;
        // The bound of one second ends the loop even if the timer does not fire.
        while (f.calls.empty() && f.scene.clock().time() < 1) {
            lastBefore = f.scene.clock().time();
            f.scene.Step(dt);
        }
        f.Step(dt, 30);
        ASSERT_EQ(f.calls.size(), 1u);
        EXPECT_TRUE(f.calls[0].second + Clock::kDueEpsilon >= 0.3);
        EXPECT_TRUE(lastBefore + Clock::kDueEpsilon < 0.3);
        EXPECT_FALSE(timer.IsRunning());
    }
}

TEST(TimerTest, RestartReplacesThePendingCallAndKillCancelsIt) {
    TimerFixture f;
    engine::Timer timer(f.scene, 0.3f, f.Call(1));
    f.Step(0.1f, 2);
    timer.RestartTimer(f.scene, 0.5f, f.Call(2));  // counts from now, 0.2
    f.Step(0.1f, 4);
    EXPECT_TRUE(f.calls.empty());
    f.Step(0.1f, 1);
    ASSERT_EQ(f.calls.size(), 1u);
    EXPECT_EQ(f.calls[0].first, 2);
    EXPECT_NEAR(f.calls[0].second, 0.7, 1e-5);

    timer.RestartTimer(f.scene, 0.2f, f.Call(3));
    f.Step(0.1f, 1);
    timer.Kill();
    timer.Kill();
    f.Step(0.1f, 10);
    EXPECT_EQ(f.calls.size(), 1u);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(TimerTest, ATimerNobodyKeepsStillCallsAndCanRestartItselfFromItsAction) {
    TimerFixture f;
    { engine::Timer forgotten(f.scene, 0.2f, f.Call(1)); }
    // A repeating warning: the action schedules the next round on the same timer.
    std::optional<engine::Timer> repeating;
    int rounds = 0;
    // The action refers to the timer that runs it, so the optional is declared first and filled
    // afterwards. Rounds fall near 0.25, 0.5 and 0.75, well inside the two seconds stepped.
    std::function<void()> again = [&] {
        if (++rounds < 3) repeating->RestartTimer(f.scene, 0.25f, again);
    };
    repeating.emplace(f.scene, 0.25f, again);
    f.Step(0.05f, 40);
    ASSERT_EQ(f.calls.size(), 1u);
    EXPECT_EQ(rounds, 3);
}

TEST(TimerTest, TimeScaleZeroHoldsTimersBack) {
    TimerFixture f;
    engine::Timer timer(f.scene, 0.2f, f.Call(1));
    f.scene.clock().SetTimeScale(0);
    f.Step(0.1f, 50);
    EXPECT_TRUE(f.calls.empty());
    EXPECT_TRUE(timer.IsRunning());
    f.scene.clock().SetTimeScale(1);
    f.Step(0.1f, 2);
    EXPECT_EQ(f.calls.size(), 1u);
}

TEST(TimerTest, ATimerRunsInItsOwnSceneWhicheverSceneIsCurrent) {
    TimerFixture table;
    TimerFixture other;  // the newer scene, and so the current one
    ASSERT_EQ(engine::Scene::Current(), &other.scene);
    const engine::Timer timer(table.scene, 0.2f, table.Call(1));
    other.Step(0.1f, 5);
    EXPECT_TRUE(table.calls.empty());
    EXPECT_TRUE(timer.IsRunning());
    table.Step(0.1f, 3);
    ASSERT_EQ(table.calls.size(), 1u);
    EXPECT_NEAR(table.calls[0].second, 0.2, 1e-6);
}

/*
 * Checks how game time drives coroutines, delayed calls and tweens. Nothing here waits for real
 * time: Scene::Step moves the clock by the given amount and resumes what has come due. Routines
 * write the clock's time or a marker number into a vector, which shows both whether and when they
 * ran. The cases cover timing, nesting, stopping, cancelling, a frozen clock and a scene cleared
 * in mid-run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// An empty component, enough to start routines and delayed calls on.
class Host : public Cloneable<Host> {};

struct Fixture {
    Scene scene;
    Host* host = scene.CreateGameObject("host")->AddComponent<Host>();

    // Steps frames until `done` or the limit; returns the game time of the frame that did it.
    template <typename Pred>
    double StepUntil(float dt, Pred done, int limit = 10000) {
        // The condition is tested before each frame, so one that already holds costs no step. A
        // condition that stays false runs exactly `limit` frames.
        for (int i = 0; i < limit && !done(); ++i) scene.Step(dt);
        return scene.clock().time();
    }
};

// Coroutine parameters are copied into its frame, but a copied pointer still points at the
// caller's vector, which must live until the routine ends.
Routine WaitThenMark(float seconds, std::vector<double>* marks) {
    co_await WaitForSeconds{seconds};
    marks->push_back(Scene::Current()->clock().time());
}

Routine Outer(std::vector<double>* marks) {
    // Negative markers cannot be mistaken for clock times.
    marks->push_back(-1);
    co_await WaitThenMark(0.15f, marks);
    co_await WaitThenMark(0.15f, marks);
    marks->push_back(-2);
}

}  // namespace

TEST(StepRoutines, AWaitResumesOnTheFirstFrameAtOrAfterItsTime) {
    // Some frame lengths divide 0.15 s and others do not: with 0.1 the wait ends at 0.2, with 0.05
    // on the third frame. The small tolerance absorbs float error in the summed time.
    for (float dt : {1.0f / 60, 0.05f, 0.016f, 0.1f}) {
        Fixture f;
        std::vector<double> marks;
        f.host->StartCoroutine(WaitThenMark(0.15f, &marks));
        const double at = f.StepUntil(dt, [&] { return !marks.empty(); });
        EXPECT_GE(at + 1e-6, 0.15) << dt;
        EXPECT_LT(at - dt, 0.15 - 1e-6) << dt;  // and not a frame later
    }
}

TEST(StepRoutines, RunningAnotherRoutineWaitsForItsEnd) {
    Fixture f;
    std::vector<double> marks;
    auto handle = f.host->StartCoroutine(Outer(&marks));
    // Starting a routine runs its first part immediately, before a single Step.
    EXPECT_EQ(marks, std::vector<double>{-1});  // ran at once up to its first wait
    f.StepUntil(0.05f, [&] { return !handle.IsRunning(); });
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_NEAR(marks[1], 0.15, 1e-6);
    // The second wait begins in the frame that ended the first, so no frame is lost between them
    // and it ends at 0.30.
    EXPECT_NEAR(marks[2], 0.30, 1e-6);
    EXPECT_EQ(marks[3], -2);
}

TEST(StepRoutines, StoppedOrDeactivatedRoutinesNeverResume) {
    Fixture f;
    std::vector<double> marks;
    auto first = f.host->StartCoroutine(WaitThenMark(0.1f, &marks));
    f.host->StartCoroutine(WaitThenMark(0.1f, &marks));
    f.host->StopCoroutine(first);
    EXPECT_FALSE(first.IsRunning());
    f.scene.Step(0.2f);
    // The single mark comes from the second routine; stopping by handle leaves others of the same
    // host and body alone.
    EXPECT_EQ(marks.size(), 1u);

    f.host->StartCoroutine(WaitThenMark(0.1f, &marks));
    f.host->gameObject().SetActive(false);
    f.scene.Step(0.2f);
    EXPECT_EQ(marks.size(), 1u);
    // Deactivating the object ends its routine and does not merely pause it: nothing is left in
    // the running count.
    EXPECT_EQ(f.scene.routines().RunningCount(), 0u);
}

TEST(StepRoutines, WaitUntilPollsEachFrame) {
    Fixture f;
    bool ready = false;
    std::vector<double> marks;
    // The lambda takes its state as parameters, which the coroutine frame copies. Captures would
    // stay in the lambda object and be lost if that went before the routine resumed.
    auto routine = [](bool* ready, std::vector<double>* marks) -> Routine {
        co_await WaitUntil{[ready] { return *ready; }};
        marks->push_back(1);
    };
    f.host->StartCoroutine(routine(&ready, &marks));
    f.scene.Step(0.1f);
    f.scene.Step(0.1f);
    EXPECT_TRUE(marks.empty());
    ready = true;
    f.scene.Step(0.1f);
    EXPECT_EQ(marks.size(), 1u);
}

TEST(DelayedCalls, RunOnceWhenDueAndCanBeCancelledByName) {
    Fixture f;
    std::vector<double> calls;
    f.host->Invoke("UnlockHand", [&] { calls.push_back(f.scene.clock().time()); }, 0.5f);
    // Due earlier than the other call, so if the cancel failed, its -1 would end the stepping
    // first and fail the time check.
    f.host->Invoke("Other", [&] { calls.push_back(-1); }, 0.2f);
    EXPECT_TRUE(f.host->IsInvoking("UnlockHand"));
    f.host->CancelInvoke("Other");
    f.StepUntil(1.0f / 60, [&] { return !calls.empty(); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 0.5, 1.0 / 60 + 1e-6);
    EXPECT_GE(calls[0] + 1e-6, 0.5);
    EXPECT_FALSE(f.host->IsInvoking("UnlockHand"));
    // One more second of game time shows that the call does not repeat.
    for (int i = 0; i < 60; ++i) f.scene.Step(1.0f / 60);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(Clock, TimeScaleZeroFreezesDelayedCallsAndRoutines) {
    Fixture f;
    int invoked = 0;
    std::vector<double> marks;
    f.host->Invoke("Call", [&] { ++invoked; }, 0.1f);
    f.host->StartCoroutine(WaitThenMark(0.1f, &marks));
    f.scene.clock().SetTimeScale(0);
    // Five seconds of frames pass, yet at scale 0 the clock stays at 0.
    for (int i = 0; i < 100; ++i) f.scene.Step(0.05f);
    EXPECT_EQ(invoked, 0);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(f.scene.clock().time(), 0);
    f.scene.clock().SetTimeScale(1);
    // One frame of 0.1 s makes both due: they waited on game time, which has only now begun to
    // move.
    f.scene.Step(0.1f);
    EXPECT_EQ(invoked, 1);
    EXPECT_EQ(marks.size(), 1u);
}

TEST(Scene, StoppingEverythingUnderWayLeavesNothingToRunAndTheSceneUsable) {
    Fixture f;
    std::vector<double> marks;
    Host* other = f.scene.CreateGameObject("other")->AddComponent<Host>();
    // One of each kind is under way at the stop: delayed calls, a plain and a nested routine, a
    // single tween and a sequence. Each has its own marker, so a survivor could be told from the
    // vector.
    f.host->Invoke("late", [&marks] { marks.push_back(1); }, 0.3f);
    other->Invoke("later", [&marks] { marks.push_back(2); }, 0.6f);
    f.host->StartCoroutine(WaitThenMark(0.3f, &marks));
    other->StartCoroutine(Outer(&marks));
    Transform& moved = other->transform();
    Tweens::LocalMoveX(moved, 100, 0.5f).OnComplete([&marks] { marks.push_back(3); });
    Tweens::NewSequence()
        .Append(Tweens::Scale(moved, 3, 0.4f))
        .AppendCallback([&marks] { marks.push_back(4); });
    f.scene.Step(0.1f);
    // Read after 0.1 s of a 0.5 s move, so the value lies between the start and the target of 100.
    const float halfway = moved.localPosition().x;
    ASSERT_EQ(marks, std::vector<double>{-1});  // the outer routine's first step only

    f.scene.StopEverythingUnderWay();
    // Twenty frames make 2 s, well past the latest due time of 0.6 s, so leftovers would have
    // shown themselves.
    f.StepUntil(0.1f, [] { return false; }, 20);
    EXPECT_EQ(marks, std::vector<double>{-1});
    EXPECT_EQ(f.scene.routines().RunningCount(), 0u);
    EXPECT_EQ(f.scene.tweens().ActiveCount(), 0u);
    EXPECT_EQ(moved.localPosition().x, halfway);  // left where it was, not jumped to its end

    // What starts afterwards runs as usual.
    f.host->Invoke("again", [&marks] { marks.push_back(5); }, 0.1f);
    Tweens::LocalMoveX(moved, 7, 0.1f);
    f.scene.Step(0.1f);
    f.scene.Step(0.1f);
    // The new call has run and the old ones have not come back; the new move also reaches its own
    // target.
    EXPECT_EQ(marks, (std::vector<double>{-1, 5}));
    EXPECT_EQ(moved.localPosition().x, 7);
}

/*
 * Drives tweens and sequences through hand-stepped scenes and checks values, callbacks and their
 * timing. The fixture's callbacks write a name and the game time into a journal while a frame
 * runs, and the fixture records the clock after that frame; comparing the two shows whether an
 * event came on the first frame that was due. Tweens made through the static calls run in the
 * current scene, so a fixture has to exist before a test creates any. Values in mid-flight are
 * compared loosely, while most end values must match exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

// Runs an action from its Update on one chosen frame, the way game code starts animations.
class FrameHook : public Cloneable<FrameHook> {
public:
    // The count of updates starts at 1, so -1 matches no frame and a hook left unset does nothing.
    int frame = -1;
    std::function<void()> action;

protected:
    void Update() override {
        if (++seen_ == frame && action) action();
    }

private:
    int seen_ = 0;
};

// A scene, one object, and a journal of named events with the game time they happened at.
struct TweenFixture {
    // Members are initialised in this order: the object needs the scene, and the transform
    // reference needs the object.
    Scene scene;
    GameObject* obj = scene.CreateGameObject("obj");
    Transform& t = obj->transform();
    std::vector<std::pair<std::string, double>> journal;
    std::vector<double> frameTimes{0.0};  // game time after each frame, from before the first

    // The callback holds a pointer to the fixture and its own copy of the name, so the fixture
    // must outlive the tweens that carry it.
    std::function<void()> Mark(std::string name) {
        return [this, name] { journal.emplace_back(name, scene.clock().time()); };
    }
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            scene.Step(dt);
            frameTimes.push_back(scene.clock().time());
        }
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& [what, when] : journal) n += what == name;
        return n;
    }
    // Gives the first occurrence, or -1 if there is none; game time starts at 0, so -1 cannot be
    // mistaken for a real time. Repeats have to be checked with Count.
    double TimeOf(const std::string& name) const {
        for (const auto& [what, when] : journal)
            if (what == name) return when;
        return -1;
    }
    // The event happened on the first frame whose game time reached `due`.
    void ExpectFirstFrameAtOrAfter(const std::string& name, double due) const {
        const double when = TimeOf(name);
        // A failed ASSERT returns from this helper, not from the test that called it, so the
        // caller carries on.
        ASSERT_GE(when, 0) << name << " never happened";
        EXPECT_TRUE(when + Clock::kDueEpsilon >= due) << name << " at " << when;
        double previous = 0;
        // Keeps the last frame time before the event. With frames of 0.1 and an event due at 0.3,
        // the event is seen at 0.3 and this finds 0.2, which must not yet have been due.
        for (double f : frameTimes)
            if (f < when) previous = f;
        EXPECT_TRUE(previous + Clock::kDueEpsilon < due)
            << name << " late: the frame at " << previous << " was already due";
    }
};

// For points computed along the way, where rounding is expected; landing points are mostly
// compared with EXPECT_EQ instead.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(TweenTiming, CompletesOnTheFirstFrameAtOrAfterItsEndAndCallsBackOnce) {
    for (float dt : {1.0f / 60, 0.05f, 0.016f, 0.1f}) {
        SCOPED_TRACE(dt);
        TweenFixture f;
        // Started from an Update three frames in, so its timeline starts mid-run.
        auto* hook = f.obj->AddComponent<FrameHook>();
        hook->frame = 3;
        double startedAt = -1;
        TweenHandle move;
        // Runs inside the third frame's Update. The start time is taken there because the end is
        // due 0.3 after that moment, not after the scene began.
        hook->action = [&] {
            startedAt = f.scene.clock().time();
            move = Tweens::LocalMove(f.t, {100, 0, 0}, 0.3f).OnComplete(f.Mark("done"));
        };
        f.Step(dt, 3);
        // Shown in the frame that created it, at its own zero: no jump.
        EXPECT_EQ(f.t.localPosition(), (Vector3{0, 0, 0}));
        f.Step(dt);
        EXPECT_GT(f.t.localPosition().x, 0);
        EXPECT_LT(f.t.localPosition().x, 100);
        // Even the shortest frames here, 0.016, add up to 0.64 over 40 steps, which is past the
        // end and leaves room for a wrong second callback to show.
        f.Step(dt, 40);
        EXPECT_EQ(f.Count("done"), 1);
        f.ExpectFirstFrameAtOrAfter("done", startedAt + 0.3);
        EXPECT_EQ(f.t.localPosition(), (Vector3{100, 0, 0}));  // exactly, not nearly
        EXPECT_FALSE(move.IsActive());
    }
}

TEST(TweenTiming, TimeScaleZeroFreezesAnimations) {
    TweenFixture f;
    Tweens::LocalMoveX(f.t, 100, 0.3f).OnComplete(f.Mark("done"));
    f.Step(0.1f);
    const float frozenAt = f.t.localPosition().x;
    f.scene.clock().SetTimeScale(0);
    f.Step(0.1f, 50);
    EXPECT_EQ(f.t.localPosition().x, frozenAt);
    EXPECT_EQ(f.Count("done"), 0);
    f.scene.clock().SetTimeScale(1);
    // One frame of 0.1 ran before the freeze, so two more make up the 0.3; the 50 frozen frames
    // must not count.
    f.Step(0.1f, 2);
    EXPECT_EQ(f.Count("done"), 1);
    EXPECT_EQ(f.t.localPosition().x, 100);
}

TEST(TweenOptions, DelayReadsTheStartValueWhenTheDelayEnds) {
    TweenFixture f;
    // The second move waits for the first and must start where the first landed.
    Tweens::LocalMoveX(f.t, 100, 0.2f);
    // At creation x is still 0. Had the start been read then, the move would set out from 0
    // instead of from 100 once the delay is over.
    Tweens::LocalMoveX(f.t, 200, 0.2f).SetDelay(0.2f).OnComplete(f.Mark("second"));
    f.Step(0.05f, 4);
    EXPECT_EQ(f.t.localPosition().x, 100);  // the first landed; the second begins from there
    f.Step(0.05f);
    EXPECT_GT(f.t.localPosition().x, 100);
    f.Step(0.05f, 4);
    f.ExpectFirstFrameAtOrAfter("second", 0.4);
    EXPECT_EQ(f.t.localPosition().x, 200);
}

TEST(TweenOptions, RelativeYoyoLoopsAndLinearEase) {
    TweenFixture f;
    f.t.SetLocalPosition({5, 0, 0});
    // Relative means the target is added to the start: 5 + 10 lands on 15.
    Tweens::LocalMove(f.t, {10, 0, 0}, 0.2f).SetRelative();
    // The duration is that of a single loop: up to 2 by 0.2, back to 1 by 0.4. The completion
    // callback comes once, after the second loop.
    Tweens::Scale(f.t, 2, 0.2f).SetLoops(2, LoopType::Yoyo).OnComplete(f.Mark("pulse"));
    float linearX = 0;
    // Linear and 0.4 long, so after two frames of 0.1 it stands at half of its way to 1.
    Tweens::ToFloat([&] { return linearX; }, [&](float v) { linearX = v; }, 1, 0.4f)
        .SetEase(Ease::Linear);
    f.Step(0.1f, 2);
    EXPECT_EQ(f.t.localPosition(), (Vector3{15, 0, 0}));
    EXPECT_EQ(f.t.localScale(), (Vector3{2, 2, 2}));  // top of the pulse
    EXPECT_NEAR(linearX, 0.5f, 1e-5f);
    f.Step(0.1f, 2);
    EXPECT_EQ(f.t.localScale(), (Vector3{1, 1, 1}));  // back where it began
    EXPECT_EQ(f.Count("pulse"), 1);
    EXPECT_EQ(linearX, 1);
}

TEST(TweenOptions, EndlessLoopsNeverCompleteUntilKilled) {
    TweenFixture f;
    auto pulse = Tweens::Scale(f.t, 2, 0.2f).SetLoops(-1, LoopType::Yoyo).OnComplete(f.Mark("x"));
    // Ten seconds are 50 loops of 0.2, and still no completion.
    f.Step(0.1f, 100);
    EXPECT_TRUE(pulse.IsActive());
    // Kill without an argument stops the tween where it is and does not run its completion
    // callback.
    pulse.Kill();
    f.Step(0.1f);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(f.Count("x"), 0);
}

TEST(TweenValues, RotationTakesTheShorterWayAndLandsOnTheGivenAngles) {
    TweenFixture f;
    f.t.SetLocalEulerAngles({0, 0, 350});
    Tweens::LocalRotate(f.t, {0, 0, 10}, 0.2f).SetEase(Ease::Linear);
    f.Step(0.1f);
    const float z = f.t.localEulerAngles().z;
    // The shorter way from 350 to 10 is 20 degrees through 360, so halfway is 0 or 360, which are
    // the same angle; the longer way would show 180 here.
    EXPECT_TRUE(std::fabs(z) < 1e-3f || std::fabs(z - 360) < 1e-3f) << z;
    f.Step(0.1f);
    // The end reads as the 10 that was asked for, not as 370 or a value slightly off.
    EXPECT_EQ(f.t.localEulerAngles(), (Vector3{0, 0, 10}));
}

TEST(TweenValues, AxisAnchorAndFadeTweensChangeOnlyTheirValue) {
    TweenFixture f;
    auto* panel = f.scene.CreateGameObject("panel");
    panel->AddComponent<RectTransform>(Vector2{400, 400});
    auto* ball = f.scene.CreateGameObject("ball", &panel->transform());
    auto* rect = ball->AddComponent<RectTransform>(Vector2{50, 50});
    rect->SetAnchoredPosition({10, 20});
    auto* group = ball->AddComponent<CanvasGroup>();
    f.t.SetPosition({1, 2, 3});
    // Only y is animated, so the 1 and 3 set just above must survive in x and z.
    Tweens::MoveY(f.t, 50, 0.2f);
    Tweens::AnchorPosY(*rect, 90, 0.2f);
    Tweens::Fade(*group, 0, 0.2f);
    f.Step(0.1f, 2);
    EXPECT_EQ(f.t.position(), (Vector3{1, 50, 3}));
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{10, 90}));
    EXPECT_EQ(group->alpha, 0);
}

TEST(TweenEffects, JumpHopsAndLandsOnTheTarget) {
    TweenFixture f;
    // Two hops share one second, half a second each. With linear ease a quarter second is a
    // quarter of the way, x = 25, and the peak of the first hop, y = 50.
    Tweens::LocalJump(f.t, {100, 0, 0}, 50, 2, 1.0f).SetEase(Ease::Linear);
    f.Step(0.25f);  // top of the first hop
    ExpectNear(f.t.localPosition(), {25, 50, 0});
    f.Step(0.25f);  // touch-down between the hops
    ExpectNear(f.t.localPosition(), {50, 0, 0});
    f.Step(0.5f);
    EXPECT_EQ(f.t.localPosition(), (Vector3{100, 0, 0}));
}

TEST(TweenEffects, JumpOnTheSpotReturnsToItsWorldPoint) {
    TweenFixture f;
    auto* card = f.scene.CreateGameObject("card", &f.t);
    // Moving the parent after the card was created puts world and local coordinates apart: the
    // card's world point becomes (310, 200, 0) while its local position is (10, 0, 0).
    f.t.SetPosition({300, 200, 0});
    card->transform().SetLocalPosition({10, 0, 0});
    const Vector3 start = card->transform().position();
    // Start and target are the same world point, so whatever movement shows comes from the hop,
    // which is 4 high and peaks at half a second.
    Tweens::Jump(card->transform(), start, 4, 1, 1.0f);
    f.Step(0.5f);
    EXPECT_GT(card->transform().position().y, start.y + 3);
    f.Step(0.5f);
    EXPECT_EQ(card->transform().position(), start);
}

TEST(TweenEffects, ShakesMoveAroundAndEndWhereTheyBegan) {
    TweenFixture f;
    // A fixed seed makes the shake repeat from run to run, so the lower bound on its width below
    // cannot fail by chance.
    f.scene.random().SeedState(7);
    f.t.SetLocalPosition({100, 100, 0});
    f.t.SetLocalScale({0.5f, 0.5f, 1});
    Tweens::ShakePosition(f.t, 1.0f, 10.0f, 10, 90);
    Tweens::ShakeScale(f.t, 1.0f, 0.12f, 3, 45);
    float widestMove = 0;
    bool scaleMoved = false;
    // 59 frames of 1/60 stop just short of the one second the shakes last, so the samples are
    // taken while they are still running.
    for (int i = 0; i < 59; ++i) {
        f.Step(1.0f / 60);
        const Vector3 offset = f.t.localPosition() - Vector3{100, 100, 0};
        widestMove = std::max(widestMove, offset.Length());
        EXPECT_EQ(offset.z, 0);  // a plane shake keeps the depth
        scaleMoved = scaleMoved || f.t.localScale().x != 0.5f;
    }
    EXPECT_GT(widestMove, 2);
    // The strength of 10 is allowed per axis, so the largest offset in the plane is the diagonal,
    // about 14.14.
    EXPECT_LE(widestMove, 10 * std::sqrt(2.0f) + 1e-3f);
    EXPECT_TRUE(scaleMoved);
    // Two frames rather than one carry the clock past the end even if the sixtieths add up to
    // slightly less than a second.
    f.Step(1.0f / 60, 2);
    EXPECT_EQ(f.t.localPosition(), (Vector3{100, 100, 0}));
    EXPECT_EQ(f.t.localScale(), (Vector3{0.5f, 0.5f, 1}));
}

TEST(TweenSequence, ItemsRunAtTheirTimesAndFollowEachOther) {
    for (float dt : {0.05f, 1.0f / 60, 0.1f}) {
        SCOPED_TRACE(dt);
        TweenFixture f;
        // The timeline is A from 0 to 0.2, B beside it from 0 to 0.1, a gap until 0.3, C at 0.3
        // and D from 0.3 to 0.5. E is inserted at 0.15, inside that span, so the length stays 0.5.
        auto seq = Tweens::NewSequence()
                       .Append(Tweens::LocalMoveX(f.t, 100, 0.2f).OnComplete(f.Mark("A")))
                       .Join(Tweens::Scale(f.t, 2, 0.1f).OnComplete(f.Mark("B")))
                       .AppendInterval(0.1f)
                       .AppendCallback(f.Mark("C"))
                       .Append(Tweens::LocalMoveX(f.t, 200, 0.2f).OnComplete(f.Mark("D")))
                       .InsertCallback(0.15f, f.Mark("E"))
                       .OnComplete(f.Mark("seq"));
        EXPECT_NEAR(seq.Duration(), 0.5, 1e-6);
        EXPECT_EQ(Tweens::ActiveCount(), 1u);  // the nested tweens belong to the sequence
        bool wentBack = false;
        for (int i = 0; i < 60; ++i) {
            f.Step(dt);
            // Once A has finished, x must not drop below 100. It would if D had taken its start
            // value at creation, when x was 0.
            if (f.TimeOf("A") >= 0 && f.t.localPosition().x < 100) wentBack = true;
        }
        EXPECT_FALSE(wentBack);  // D starts from A's end
        const std::vector<std::pair<std::string, double>> dues{
            {"A", 0.2}, {"B", 0.1}, {"C", 0.3}, {"D", 0.5}, {"E", 0.15}, {"seq", 0.5}};
        for (const auto& [name, due] : dues) {
            EXPECT_EQ(f.Count(name), 1) << name;
            f.ExpectFirstFrameAtOrAfter(name, due);
        }
        EXPECT_EQ(f.t.localPosition().x, 200);
        EXPECT_EQ(f.t.localScale(), (Vector3{2, 2, 2}));
    }
}

TEST(TweenSequence, CallbacksDueInOneFrameRunInTimeOrder) {
    TweenFixture f;
    Tweens::NewSequence()
        .Append(Tweens::LocalMoveX(f.t, 100, 0.2f).OnComplete(f.Mark("A@0.2")))
        .Join(Tweens::Scale(f.t, 2, 0.1f).OnComplete(f.Mark("B@0.1")))
        .AppendCallback(f.Mark("C@0.2"))
        .InsertCallback(0.05f, f.Mark("E@0.05"))
        .Append(Tweens::LocalMoveX(f.t, 200, 0.2f).OnComplete(f.Mark("D@0.4")))
        .OnComplete(f.Mark("seq"));
    // A single frame longer than the whole 0.4 makes everything due at once. The order must then
    // follow the timeline: B was added after A but ends earlier, and C, due together with A at
    // 0.2, comes after it.
    f.Step(1.0f);
    std::vector<std::string> order;
    for (const auto& [name, when] : f.journal) order.push_back(name);
    EXPECT_EQ(order,
              (std::vector<std::string>{"E@0.05", "B@0.1", "A@0.2", "C@0.2", "D@0.4", "seq"}));
    EXPECT_EQ(f.t.localPosition().x, 200);
}

TEST(TweenSequence, RefusesChangesOnceItPlaysAndTweensThatAreTaken) {
    TweenFixture f;
    LogCapture log;
    auto move = Tweens::LocalMoveX(f.t, 100, 0.2f);
    auto seq = Tweens::NewSequence().Append(move);
    // The tween stays with the first sequence; this attempt is turned down with one logged error.
    Tweens::NewSequence().Append(move);  // already in the first one
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    f.Step(0.1f);
    // The frame before this one started the sequence, so the callback is refused, a second error
    // is logged and the length remains 0.2.
    seq.AppendCallback(f.Mark("late"));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_NEAR(seq.Duration(), 0.2, 1e-6);
    f.Step(0.1f, 3);
    EXPECT_EQ(f.Count("late"), 0);
    EXPECT_EQ(f.t.localPosition().x, 100);
}

TEST(TweenKill, ByTargetStopsItsTweensOnlyWithOrWithoutCompleting) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        TweenFixture f;
        auto* other = f.scene.CreateGameObject("other");
        // Sits on the same object as the transform, which is why killing by transform reaches its
        // tween too.
        auto* rect = f.obj->AddComponent<RectTransform>();
        Tweens::LocalMoveX(f.t, 100, 1).OnComplete(f.Mark("move"));
        Tweens::AnchorPosY(*rect, 50, 1).OnComplete(f.Mark("anchor"));
        Tweens::LocalMoveX(other->transform(), 100, 1).OnComplete(f.Mark("other"));
        Tweens::NewSequence()
            .Append(Tweens::Scale(f.t, 3, 1).OnComplete(f.Mark("nested")))
            .AppendCallback(f.Mark("seq-callback"));
        f.Step(0.1f);
        // The three are the x move, the anchor move and the scale nested in the sequence; the
        // tween on the other object is left alone.
        EXPECT_EQ(Tweens::Kill(f.t, complete), 3);  // the anchored move counts as the transform's
        // Brings the clock to 1.3, past the one second that the surviving tween and the sequence
        // need.
        f.Step(0.1f, 12);
        const int expectCalls = complete ? 1 : 0;
        EXPECT_EQ(f.Count("move"), expectCalls);
        EXPECT_EQ(f.Count("anchor"), expectCalls);
        EXPECT_EQ(f.Count("nested"), expectCalls);
        EXPECT_EQ(f.Count("other"), 1);
        EXPECT_EQ(f.Count("seq-callback"), 1);  // the sequence itself carries on
        EXPECT_EQ(f.t.localPosition().x == 100, complete);
        // Killing with completion puts the value at its end and runs the callback; killing without
        // leaves the value short of it.
        EXPECT_EQ(f.t.localScale().x == 3, complete);
    }
}

TEST(TweenKill, ByTargetReachesIntoSequencesWithinSequences) {
    TweenFixture f;
    auto* other = f.scene.CreateGameObject("other");
    auto inner = Tweens::NewSequence()
                     .Append(Tweens::LocalMoveX(other->transform(), 10, 1).OnComplete(f.Mark("kept")))
                     .Append(Tweens::Scale(f.t, 3, 1).OnComplete(f.Mark("deep")));
    // The inner sequence starts at 0.5 and its scale at 1.5, so the kill at 0.1 hits a tween that
    // has not begun, two levels down.
    Tweens::NewSequence().AppendInterval(0.5f).Append(inner).AppendCallback(f.Mark("outer"));
    f.Step(0.1f);
    EXPECT_EQ(Tweens::Kill(f.t), 1);
    f.Step(0.1f, 40);
    EXPECT_EQ(f.Count("deep"), 0);
    // The scale was removed before its turn, so it did not write a single value, while its
    // neighbours still ran to the end.
    EXPECT_EQ(f.t.localScale().x, 1);
    EXPECT_EQ(f.Count("kept"), 1);
    EXPECT_EQ(f.Count("outer"), 1);
}

TEST(TweenKill, ByObjectStopsTheTweensOfItsComponents) {
    TweenFixture f;
    auto* group = f.obj->AddComponent<CanvasGroup>();
    float counter = 0;
    Tweens::Fade(*group, 0, 1).OnComplete(f.Mark("fade"));
    // A tween on getter and setter functions has no object of its own to be found by; SetTarget
    // ties it to this one, so the kill below counts it along with the fade.
    Tweens::ToFloat([&] { return counter; }, [&](float v) { counter = v; }, 1, 1)
        .SetTarget(*f.obj)
        .OnComplete(f.Mark("counter"));
    Tweens::DelayedCall(1, f.Mark("untargeted"));
    EXPECT_EQ(Tweens::Kill(*f.obj), 2);
    f.Step(0.5f, 3);
    EXPECT_EQ(f.Count("fade") + f.Count("counter"), 0);
    EXPECT_EQ(f.Count("untargeted"), 1);
}

TEST(TweenKill, DestroyedObjectsTweensNeverCallBack) {
    TweenFixture f;
    auto* card = f.scene.CreateGameObject("card", &f.t);
    // A child of the card, so destroying the card takes this object and its tween along.
    auto* child = f.scene.CreateGameObject("child", &card->transform());
    auto move = Tweens::LocalMoveX(card->transform(), 100, 0.3f).OnComplete(f.Mark("card"));
    Tweens::Scale(child->transform(), 2, 0.3f).OnComplete(f.Mark("child"));
    Tweens::NewSequence()
        .Append(Tweens::LocalRotate(card->transform(), {0, 0, 90}, 0.3f).OnComplete(f.Mark("n")))
        .AppendCallback(f.Mark("seq"));
    f.Step(0.1f);
    f.scene.Destroy(card);
    f.Step(0.1f);  // destroyed at the end of this frame
    f.Step(0.1f, 5);
    EXPECT_EQ(f.Count("card") + f.Count("child") + f.Count("n"), 0);
    // The sequence has no destroyed target itself: it loses the rotation but still reaches its
    // callback.
    EXPECT_EQ(f.Count("seq"), 1);
    EXPECT_FALSE(move.IsActive());
    move.Complete();  // the handle outlives the tween and its target harmlessly
    move.Kill(true);
    EXPECT_EQ(f.Count("card"), 0);
}

TEST(TweenCallbacks, MayKillAndCreateTweensSafely) {
    TweenFixture f;
    TweenHandle second;
    TweenHandle spawned;
    double spawnedAt = -1;
    // Both tweens are due in the same frame. This one was created first, so its callback runs
    // before the other completes and the kill still takes effect.
    Tweens::LocalMoveX(f.t, 100, 0.2f).OnComplete([&] {
        second.Kill();
        spawnedAt = f.scene.clock().time();
        spawned = Tweens::LocalMoveY(f.t, 50, 0.2f).OnComplete(f.Mark("spawned"));
    });
    second = Tweens::Scale(f.t, 2, 0.2f).OnComplete(f.Mark("second"));
    f.Step(0.1f, 2);
    EXPECT_EQ(f.Count("second"), 0);
    // The killed tween did not get to write its end value in that frame.
    EXPECT_NE(f.t.localScale().x, 2);
    EXPECT_EQ(f.t.localPosition().y, 0);  // made during the stage: it starts in the next one
    f.Step(0.1f, 3);
    EXPECT_EQ(f.Count("spawned"), 1);
    f.ExpectFirstFrameAtOrAfter("spawned", spawnedAt + 0.2);
    EXPECT_EQ(f.t.localPosition().y, 50);
}

TEST(TweenHandles, CompleteJumpsToTheEndOnceAndEmptyHandlesAreHarmless) {
    TweenFixture f;
    auto move = Tweens::LocalMoveX(f.t, 100, 1).SetDelay(0.5f).OnComplete(f.Mark("done"));
    f.Step(0.1f);
    // The clock is at 0.1, still inside the delay of 0.5, yet the tween already counts as playing;
    // Complete skips the rest of the delay as well.
    EXPECT_TRUE(move.IsPlaying());
    move.Complete();
    move.Complete();
    EXPECT_EQ(f.t.localPosition().x, 100);
    EXPECT_EQ(f.Count("done"), 1);
    EXPECT_FALSE(move.IsActive());
    // Steps beyond 1.5, where delay and move would have ended by themselves, to show that the
    // callback does not come again.
    f.Step(0.1f, 20);
    EXPECT_EQ(f.Count("done"), 1);
    TweenHandle empty;
    empty.Kill(true);
    // Calls on an empty handle can still be chained: they change nothing and yield a handle that
    // is not active.
    EXPECT_FALSE(empty.SetDelay(1).OnComplete(f.Mark("never")).IsActive());
    EXPECT_EQ(empty.Duration(), 0);
}

TEST(TweenHandles, WithoutASceneNothingStartsAndALineIsLogged) {
    // Needs the scenes of earlier tests to be gone, since a scene left alive would be current and
    // accept the call.
    ASSERT_EQ(Scene::Current(), nullptr);
    LogCapture log;
    int calls = 0;
    // Even with a delay of 0 the action is not run on the spot; without a scene it is dropped.
    auto call = Tweens::DelayedCall(0, [&] { ++calls; });
    EXPECT_FALSE(call.IsActive());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(calls, 0);
}

TEST(TweenKill, AComponentGoingAwayEndsTheTweensThatWriteToIt) {
    TweenFixture f;
    auto* group = f.obj->AddComponent<CanvasGroup>();
    Tweens::Fade(*group, 0, 1).OnComplete(f.Mark("fade"));
    Tweens::LocalMoveX(f.t, 100, 1).OnComplete(f.Mark("move"));
    // Tells the manager directly that the component is going, without removing it. The fade that
    // writes to the group must end, while the move on the same object's transform runs on.
    f.scene.tweens().OnComponentDestroyed(*group);
    f.Step(0.5f, 3);
    EXPECT_EQ(f.Count("fade"), 0);
    EXPECT_EQ(f.Count("move"), 1);
}

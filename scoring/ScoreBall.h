#pragma once

#include <cstdint>
#include <functional>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {
class CloneMap;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class PointsMeetTransformPoint;

// A round badge with a number on the round end screen: a deadwood row's master ball, the small
// balls that carry each card's points into it, and the meeting point's ball that carries the
// round's points to the winner's score label. Hidden balls are switched off, at scale 0, back
// under the parent and at the place they had when first set up.
class ScoreBall : public engine::Cloneable<ScoreBall> {
public:
    // The template of a small ball, and the name of every ball in the screen's layout.
    static constexpr const char* kTemplateName = "CircleBG";

    ScoreBall() = default;
    // A copy is a new ball: it sets itself up where it is created.
    ScoreBall(const ScoreBall& other)
        : Cloneable(other), pointsMeetTransformPoint(other.pointsMeetTransformPoint) {}

    // Kept for the layout; nothing runs it.
    engine::CallbackList<> OnAnimationFinishCB;
    // Found in the scene when the scene set none.
    PointsMeetTransformPoint* pointsMeetTransformPoint = nullptr;
    // The number label among the children.
    engine::Text* pointsTxt = nullptr;
    // Local position under startParent when first set up.
    engine::Vector3 startPos{};
    engine::RectTransform* rt = nullptr;
    engine::Transform* startParent = nullptr;
    bool inited = false;
    int32_t points = 0;

    // Takes the rectangle, parent, label, meeting point and place; once.
    void Init();
    void Hide();
    // Shows `score` and switches the ball on.
    void SetScore(int32_t score);
    void AddScore(int32_t score);
    // The label shows the points less `layoffPoints`; the points stay.
    void UpdatePoints(int32_t layoffPoints);
    // At 0, growing to full size in 0.5 s.
    void Show();
    void ShowWithAppearAnim(int32_t score);
    // Up to the anchored height 90 in 0.5 s, then out of its row and in 1.5 s to the meeting
    // point; full size after 1 s.
    void CreateAppearAndMoveAnimationSequence();
    void OnAppearAnimationComplete();
    // Flies with `score` to `position` in 1 s; there `cb` runs and the ball hides.
    void ShowWithMoveOnlyAnim(int32_t score, engine::Vector3 position, std::function<void()> cb);
    // Up by 150 in 0.5 s, then in 1 s into `masterScoreBall`, which adds `score`; this ball then
    // goes away.
    void ShowJumpAndAnimateToMasterBall(int32_t score, ScoreBall* masterScoreBall);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    void ShowPoints(int32_t shown);
    // Out from under the row to the top of the object tree, keeping its place on screen, so
    // that nothing it started on moves or hides it.
    void LeaveRow();
};

// Registers the "CircleBG" template: a small ball with its number label and a ScoreBall.
void RegisterScoreBallTemplate();

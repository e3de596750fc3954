/*
 * Builds the coin badges that carry points across the round end screen and runs their flights.
 * SetScore stores the number and switches the ball on, then a tween or a sequence moves it, and
 * the callback at the end of the flight hides the ball or destroys it. Flights take the ball out
 * of its row to the root of the object tree, so Hide has to bring it back to the parent and place
 * that Init recorded. Targets are read once when a flight starts, so a target that moves later is
 * not followed.
 */
#include "scoring/ScoreBall.h"

#include <string>

#include "engine/Assets.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scoring/PointsMeetTransformPoint.h"

namespace {

constexpr float kShowTime = 0.5f;
constexpr float kRiseTime = 0.5f;
constexpr float kAppearRiseHeight = 90.0f;
constexpr float kToMeetingPointTime = 1.5f;
constexpr float kGrowTime = 1.0f;
constexpr float kTransferTime = 1.0f;
constexpr float kJumpHeight = 150.0f;
constexpr float kToMasterTime = 1.0f;

constexpr engine::Vector2 kBallSize{90.0f, 90.0f};
constexpr const char* kBallPicture = "UI/coin";

// The ball is built at scale 0 and stays invisible until an animation grows it or sets its scale.
// Neither the picture nor the label takes touches, so a ball in flight does not block what lies
// under it.
engine::GameObject* BuildBall(engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* ball = scene.CreateGameObject(ScoreBall::kTemplateName, parent);
    ball->AddComponent<engine::RectTransform>(kBallSize);
    auto* image = ball->AddComponent<engine::Image>(engine::Sprite{kBallPicture, kBallSize});
    image->raycastTarget = false;
    ball->transform().SetLocalScale({0.0f, 0.0f, 0.0f});

    engine::GameObject* label = scene.CreateGameObject("Text", &ball->transform());
    label->AddComponent<engine::RectTransform>(kBallSize);
    auto* text = label->AddComponent<engine::Text>("0");
    text->fontSize = 40;
    text->bold = true;
    text->alignment = engine::Text::Alignment::MiddleCenter;
    text->color = engine::Color(0.15f, 0.1f, 0.0f, 1.0f);
    text->raycastTarget = false;

    ball->AddComponent<ScoreBall>();
    return ball;
}

}  // namespace

void RegisterScoreBallTemplate() {
    engine::Assets& assets = engine::Assets::Instance();
    // A coin picture that is already registered is kept; the 64 by 64 entry only fills the gap.
    if (!assets.HasSprite(kBallPicture)) assets.RegisterSprite({kBallPicture, {64.0f, 64.0f}});
    assets.RegisterTemplate(ScoreBall::kTemplateName, BuildBall);
}

void ScoreBall::Awake() {
    Init();
}

// Runs once, because a second run during a flight would record the root as the home parent and a
// point in mid-air as the home place. References that are already set are kept.
void ScoreBall::Init() {
    if (inited) return;
    inited = true;
    rt = gameObject().GetComponent<engine::RectTransform>();
    startParent = transform().parent();
    if (pointsTxt == nullptr) pointsTxt = gameObject().GetComponentInChildren<engine::Text>(true);
    if (pointsMeetTransformPoint == nullptr)
        pointsMeetTransformPoint = scene().FindObjectOfType<PointsMeetTransformPoint>(true);
    startPos = transform().localPosition();
}

// Init comes first so that a ball hidden before its Awake still has a home to return to. The
// parent is restored before the position, since startPos is measured under startParent.
void ScoreBall::Hide() {
    Init();
    gameObject().SetActive(false);
    transform().SetParent(startParent, true);
    transform().SetLocalPosition(startPos);
    transform().SetLocalScale({0.0f, 0.0f, 0.0f});
}

void ScoreBall::SetScore(int32_t score) {
    points = score;
    ShowPoints(points);
    gameObject().SetActive(true);
}

void ScoreBall::AddScore(int32_t score) {
    points += score;
    ShowPoints(points);
}

// With 25 points and a layoff of 10 the label reads 15 while `points` stays 25, so repeated calls
// do not add up. A later AddScore(5) shows 30, without the layoff.
void ScoreBall::UpdatePoints(int32_t layoffPoints) {
    ShowPoints(points - layoffPoints);
}

void ScoreBall::ShowPoints(int32_t shown) {
    if (pointsTxt != nullptr) pointsTxt->text = std::to_string(shown);
}

void ScoreBall::Show() {
    SetScore(0);
    engine::Tweens::Scale(transform(), 1.0f, kShowTime);
}

void ScoreBall::ShowWithAppearAnim(int32_t score) {
    SetScore(score);
    CreateAppearAndMoveAnimationSequence();
}

void ScoreBall::LeaveRow() {
    transform().SetParent(transform().root(), true);
}

// The rise is an anchored height within the row, so the ball leaves the row only after it. The
// steps run 0 to 0.5 s for the rise and 0.5 to 2 s for the flight, with the growth alongside from
// 0 to 1 s. Without a rectangle the rise is left out and the flight starts at once. Without a
// meeting point the ball flies back to where it stood at the start.
void ScoreBall::CreateAppearAndMoveAnimationSequence() {
    engine::Transform& t = transform();
    const engine::Vector3 meetingPoint = pointsMeetTransformPoint != nullptr
                                             ? pointsMeetTransformPoint->transform().position()
                                             : t.position();
    engine::SequenceHandle sequence = engine::Tweens::NewSequence();
    if (rt != nullptr)
        sequence.Append(engine::Tweens::AnchorPosY(*rt, kAppearRiseHeight, kRiseTime));
    sequence.AppendCallback([this] { LeaveRow(); })
        .Append(engine::Tweens::Move(t, meetingPoint, kToMeetingPointTime))
        .AppendCallback([this] { OnAppearAnimationComplete(); })
        .Insert(0.0f, engine::Tweens::Scale(t, 1.0f, kGrowTime));
    sequence.SetTarget(t);
}

void ScoreBall::OnAppearAnimationComplete() {
    if (pointsMeetTransformPoint != nullptr) pointsMeetTransformPoint->TryRunMyScoreBall();
    Hide();
}

void ScoreBall::ShowWithMoveOnlyAnim(int32_t score, engine::Vector3 position,
                                     std::function<void()> cb) {
    // The full scale is set after the change of parent, which may alter the local scale while
    // keeping the place on screen. This flight has no growth step, so the ball must be at full
    // size from the start.
    LeaveRow();
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    SetScore(score);
    engine::Tweens::Move(transform(), position, kTransferTime)
        .OnComplete([this, cb = std::move(cb)] {
            if (cb) cb();
            Hide();
        });
}

// The ball leaves its row before the jump, so its anchored position no longer relates to the row.
// That is why the 150 is relative to where it stands. The master's number rises on landing, not at
// the start, so `masterScoreBall` has to exist until then. This ball is used once and destroyed,
// not hidden for another flight.
void ScoreBall::ShowJumpAndAnimateToMasterBall(int32_t score, ScoreBall* masterScoreBall) {
    SetScore(score);
    LeaveRow();
    engine::Transform& t = transform();
    engine::SequenceHandle sequence = engine::Tweens::NewSequence();
    if (rt != nullptr)
        sequence.Append(engine::Tweens::AnchorPosY(*rt, kJumpHeight, kRiseTime).SetRelative());
    const engine::Vector3 target =
        masterScoreBall != nullptr ? masterScoreBall->transform().position() : t.position();
    sequence.Append(engine::Tweens::Move(t, target, kToMasterTime))
        .AppendCallback([this, masterScoreBall, score] {
            if (masterScoreBall != nullptr) masterScoreBall->AddScore(score);
            scene().Destroy(&gameObject());
        })
        .Insert(0.0f, engine::Tweens::Scale(t, 1.0f, kGrowTime));
    sequence.SetTarget(t);
}

// Only the meeting point is carried over by the copy constructor, so only it needs remapping. Init
// finds the copy's own label, rectangle, parent and place.
void ScoreBall::RemapReferences(const engine::CloneMap& map) {
    pointsMeetTransformPoint = map.Get(pointsMeetTransformPoint);
}

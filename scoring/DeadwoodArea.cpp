/*
 * Counts a player's deadwood cards and shows the sum on a master ball. Awake finds and hides that
 * ball, the animation shows it and sends it a small ball from each card, and CalculateDeadwood
 * then sets the full sum and starts its move. The sum comes from the cards in the row at the
 * moment of the call, so cards already laid off no longer count. Without a master ball the
 * counting still works.
 */
#include "scoring/DeadwoodArea.h"

#include <vector>

#include "engine/Assets.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "scoring/RoundEndTimeline.h"
#include "scoring/ScoreBall.h"
#include "table/Card.h"
#include "table/Constants.h"

namespace {
constexpr float kJumpPower = 4.0f;
constexpr int kJumps = 1;
constexpr float kJumpTime = 1.0f;
}  // namespace

void DeadwoodArea::Awake() {
    // A ball set beforehand is kept; otherwise only the parent is searched, so each row finds the
    // ball beside it.
    if (scoreBall == nullptr && transform().parent() != nullptr) {
        if (engine::Transform* ball = transform().parent()->Find(ScoreBall::kTemplateName))
            scoreBall = ball->gameObject().GetComponent<ScoreBall>();
    }
    if (scoreBall == nullptr) {
        engine::Log::Error("DeadwoodArea " + gameObject().name() + ": no \"CircleBG\" ball");
        return;
    }
    scoreBall->Hide();
}

int32_t DeadwoodArea::CountDeadwood() const {
    int32_t points = 0;
    for (const Card* card : GetMyCards()) points += card->GetCardPointsValue();
    return points;
}

int32_t DeadwoodArea::CalculateDeadwood() {
    const int32_t points = CountDeadwood();
    if (scoreBall != nullptr) {
        scoreBall->SetScore(points);
        scoreBall->CreateAppearAndMoveAnimationSequence();
    }
    return points;
}

engine::Routine DeadwoodArea::AnimateDeadwoodCards() {
    RoundEndTimeline timeline(scene().clock());
    co_await AnimateDeadwoodCards(timeline);
}

engine::Routine DeadwoodArea::AnimateDeadwoodCards(RoundEndTimeline& timeline) {
    if (scoreBall != nullptr) scoreBall->Show();
    // A copy, because the row may gain or lose children during the waits below.
    const std::vector<engine::Transform*> children = transform().children();
    for (engine::Transform* child : children) {
        // The target is the child's own position, so it lands where it started. A jump lasts 1 s
        // and the next starts after 0.5 s, so neighbours overlap in the air.
        engine::Tweens::LocalJump(*child, child->localPosition(), kJumpPower, kJumps, kJumpTime);
        // Gaps jump and take their waiting time too, but only cards have points to send.
        if (Card* card = child->gameObject().GetComponent<Card>()) SendSmallBall(*card);
        co_await timeline.Wait(Constants::delayBetweenDeadwoodCardAnim);
    }
}

void DeadwoodArea::SendSmallBall(Card& card) {
    engine::GameObject* object = engine::Assets::Instance().Instantiate(ScoreBall::kTemplateName,
                                                                        scene(), &card.transform());
    ScoreBall* ball = object != nullptr ? object->GetComponent<ScoreBall>() : nullptr;
    if (ball == nullptr) {
        engine::Log::Error("DeadwoodArea: no \"CircleBG\" template for the card's points");
        return;
    }
    ball->ShowJumpAndAnimateToMasterBall(card.GetCardPointsValue(), scoreBall);
}

void DeadwoodArea::UpdateBallPoints(int32_t layoffPoints) {
    if (scoreBall != nullptr) scoreBall->UpdatePoints(layoffPoints);
}

void DeadwoodArea::RemapReferences(const engine::CloneMap& map) {
    // A copied row names the original's ball until this runs.
    scoreBall = map.Get(scoreBall);
}

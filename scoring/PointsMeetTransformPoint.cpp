/*
 * Counts the deadwood balls that reach the meeting point and, on the second, has the round end
 * screen send this point's own ball on to the winner. RoundEndScreen::ResetBalls also writes the
 * counter, so the count starts from 0 at every round end.
 */
#include "scoring/PointsMeetTransformPoint.h"

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/GameObjectSearch.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "scoring/RoundEndScreen.h"
#include "scoring/ScoreBall.h"

namespace {
constexpr int32_t kBallsPerRound = 2;
}

void PointsMeetTransformPoint::Awake() {
    if (scoreBall == nullptr) {
        if (engine::Transform* ball = transform().Find(ScoreBall::kTemplateName))
            scoreBall = ball->gameObject().GetComponent<ScoreBall>();
    }
    if (scoreBall != nullptr) scoreBall->Hide();
    if (screen == nullptr) screen = gameObject().GetComponentInParent<RoundEndScreen>();
}

void PointsMeetTransformPoint::TryRunMyScoreBall() {
    if (++scoreBallCounter < kBallsPerRound) return;
    // Reset before the check below, so a pair that cannot be sent on does not count towards the
    // next one.
    scoreBallCounter = 0;
    if (screen == nullptr || scoreBall == nullptr) {
        engine::Log::Error("PointsMeetTransformPoint: no round end screen or ball to send on");
        return;
    }
    screen->TransferPoints(scoreBall);
}

void PointsMeetTransformPoint::RemapReferences(const engine::CloneMap& map) {
    scoreBall = map.Get(scoreBall);
    screen = map.Get(screen);
}

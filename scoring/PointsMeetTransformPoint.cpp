#include "scoring/PointsMeetTransformPoint.h"

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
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
}

void PointsMeetTransformPoint::TryRunMyScoreBall() {
    if (++scoreBallCounter < kBallsPerRound) return;
    scoreBallCounter = 0;
    if (RoundEndScreen::instance == nullptr || scoreBall == nullptr) {
        engine::Log::Error("PointsMeetTransformPoint: no round end screen or ball to send on");
        return;
    }
    RoundEndScreen::instance->TransferPoints(scoreBall);
}

void PointsMeetTransformPoint::RemapReferences(const engine::CloneMap& map) {
    scoreBall = map.Get(scoreBall);
}

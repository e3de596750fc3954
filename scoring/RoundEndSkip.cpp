#include "scoring/RoundEndSkip.h"

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "scoring/RoundEndScreen.h"
#include "scoring/RoundResult.h"

void RoundEndSkip::Awake() {
    if (!screen) return;
    // Subscribed before the result panel, so that what comes after the settlement plays at
    // its own speed.
    scored_ = screen->OnRoundScoredCB.Subscribe([this](const RoundResult&) { Finish(); });
}

void RoundEndSkip::OnDestroy() {
    Finish();
    scored_.Cancel();
}

bool RoundEndSkip::RoundEndIsPlaying() const {
    if (!screen || !screen->gameObject().activeInHierarchy()) return false;
    const engine::GameObject* buttons = screen->returnBackButton;
    return !(buttons && buttons->activeSelf());
}

void RoundEndSkip::OnPointerClick(const engine::PointerEventData&) {
    if (skipping_ || !RoundEndIsPlaying()) return;
    // Only from normal speed: a clock someone else has stopped stays as it is.
    if (scene().clock().timeScale() != 1.0f) return;
    skipping_ = true;
    scene().clock().SetTimeScale(kSkipTimeScale);
    engine::Log::Info("Round end: skipped to its end");
}

void RoundEndSkip::Finish() {
    if (!skipping_) return;
    skipping_ = false;
    scene().clock().SetTimeScale(1.0f);
}

void RoundEndSkip::RemapReferences(const engine::CloneMap& map) {
    screen = map.Get(screen);
}

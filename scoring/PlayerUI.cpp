#include "scoring/PlayerUI.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scoring/TurnTimer.h"
#include "table/MatchReferee.h"

namespace {

std::string InCapitals(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void PlayerUI::Awake() {
    if (!UIPanel) UIPanel = gameObject().GetComponent<engine::Image>();
    FindPointsSlider();
    FindTimer();
    RefreshScoreText();
}

void PlayerUI::Start() {
    // The profile editor comes with the player record; until it is part of the scene the
    // pointer stays null and the panel shows what it is given.
    UpdateAvatarDisplay();
}

void PlayerUI::Update() {
    if (!turnHighlight) return;
    const bool onTurn = timer && timer->isTimerRunning;
    if (turnHighlight->activeSelf() != onTurn) turnHighlight->SetActive(onTurn);
}

void PlayerUI::FindTimer() {
    if (!timer) timer = gameObject().GetComponentInChildren<TurnTimer>(true);
}

void PlayerUI::FindPointsSlider() {
    if (pointsSlider) return;
    // The turn timer is a slider too; the score bar is the other one.
    for (engine::Slider* candidate : gameObject().GetComponentsInChildren<engine::Slider>(true)) {
        if (candidate->gameObject().GetComponent<TurnTimer>()) continue;
        pointsSlider = candidate;
        return;
    }
}

void PlayerUI::UpdateAvatarDisplay() {
    if (!avatarSelectionManager) return;
    // The profile's picture and name are applied here once the profile editor exists.
}

void PlayerUI::RefreshScoreText() {
    const MatchReferee* match = MatchReferee::InScene(scene());
    const std::optional<int32_t> target = match ? match->PointsToWin() : std::nullopt;
    if (!target) return;
    const int32_t pointsToWin = *target;
    if (pointsSlider) pointsSlider->SetMaxValue(static_cast<float>(pointsToWin));
    if (scoreText) scoreText->text = std::to_string(score) + " / " + std::to_string(pointsToWin);
}

void PlayerUI::AddScore(int32_t scoreToSet) {
    score += scoreToSet;
    // The bar's maximum first, so the new value is not held to an old, smaller maximum.
    RefreshScoreText();
    if (pointsSlider) pointsSlider->SetValue(static_cast<float>(score));
}

void PlayerUI::ResetUI(std::function<void()> timerAction) {
    score = 0;
    if (pointsSlider) {
        pointsSlider->SetValue(0);
        pointsSlider->gameObject().SetActive(true);
    }
    FindTimer();
    if (timer) {
        timer->OnTimerFinishedCB.Set(std::move(timerAction));
    } else {
        engine::Log::Error("PlayerUI: no turn timer under " + gameObject().name());
    }
    RefreshScoreText();
}

void PlayerUI::RegisterTimerIsEndingAction(std::function<void()> timerAction) {
    FindTimer();
    if (timer) timer->OnTimerIsEndingCB.Set(std::move(timerAction));
}

void PlayerUI::RefreshPlayerName(const std::string& nickname) {
    if (!playerName || nickname.empty()) return;
    playerName->text = InCapitals(nickname);
}

void PlayerUI::RefreshAvatar(int32_t avatarID) {
    if (!playerAvatar) return;
    if (avatarID < 0 || avatarID >= static_cast<int32_t>(avatarSprites.size())) {
        engine::Log::Error("PlayerUI: no avatar number " + std::to_string(avatarID) + " on " +
                           gameObject().name());
        return;
    }
    playerAvatar->sprite = avatarSprites[static_cast<size_t>(avatarID)];
}

void PlayerUI::StartTimer() {
    if (timer) timer->StartTimer();
}

void PlayerUI::StopTimer() {
    if (timer) timer->StopTimer();
}

bool PlayerUI::TimeIsOver() const {
    // A panel without a timer never runs out, like a seat without a panel.
    return timer && timer->TimeIsOver();
}

void PlayerUI::RemapReferences(const engine::CloneMap& map) {
    playerAvatar = map.Get(playerAvatar);
    enemyAvatar = map.Get(enemyAvatar);
    scoreText = map.Get(scoreText);
    playerName = map.Get(playerName);
    enemyName = map.Get(enemyName);
    timer = map.Get(timer);
    pointsSlider = map.Get(pointsSlider);
    UIPanel = map.Get(UIPanel);
    turnHighlight = map.Get(turnHighlight);
}

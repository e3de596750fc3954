/*
 * Counts closed games into the scene's player record and shows the totals. Start() subscribes to
 * the match controller's statistics callback, which hands the average deadwood and score of a game
 * to SaveGameStatsData(); that updates the record in memory and redraws the texts. The totals live
 * in Cloud_DataBase's record and are looked up on each use, while the bests compared against are
 * members of this component. Awake() registers the component so that InScene() can find it, and
 * OnDestroy() undoes both steps.
 */
#include "account/PlayerManager.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "account/Cloud_DataBase.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "rules/Enumerations.h"

namespace {

// The pointer leads into the Cloud_DataBase component, so fetch it anew for each use instead of
// keeping it.
Data_To_Save* Record(const engine::Scene& scene) {
    Cloud_DataBase* record = Cloud_DataBase::InScene(scene);
    return record ? &record->User_Server_Data : nullptr;
}

// One value of the scene's record; 0 without a record keeper.
template <typename T>
T RecordField(const engine::Scene& scene, T Data_To_Save::*field) {
    const Data_To_Save* record = Record(scene);
    return record ? record->*field : T{};
}

void Show(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

// The count stops at its largest value: past it, it would wrap (a signed overflow). The float
// totals need no such stop: an int32 score or an average deadwood added to the largest float
// rounds back to it.
int32_t CountOneMore(int32_t count, const char* what) {
    if (count < std::numeric_limits<int32_t>::max()) return count + 1;
    engine::Log::Error(std::string("SaveGameStatsData: the count of ") + what +
                       " is at its largest value and stays there");
    return count;
}

}  // namespace

PlayerManager* PlayerManager::InScene(const engine::Scene& scene) {
    return scene.Registered<PlayerManager>();
}

void PlayerManager::Awake() {
    scene().Register(*this);
}

void PlayerManager::Start() {
    gameManager = GameManager::InScene(scene());
    if (!gameManager) gameManager = scene().FindObjectOfType<GameManager>(true);
    if (!gameManager) {
        engine::Log::Error(
            "PlayerManager: no match controller in the scene; closed games are not "
            "counted");
        return;
    }
    // The lambda captures this, so the subscription must be cancelled before the component goes;
    // OnDestroy() does that.
    gameStats_ = gameManager->OnSaveGameStatsCB.Subscribe(
        [this](float averageDeadwood, int32_t score) { SaveGameStatsData(averageDeadwood, score); });
}

void PlayerManager::OnDestroy() {
    gameStats_.Cancel();
    gameManager = nullptr;
    scene().Unregister(*this);
}

void PlayerManager::OpenPlayerManager() {
    engine::GameObject* panel = isGuest ? GuestProfilePanel : PlayerProfilePanel;
    if (panel) panel->SetActive(true);
}

// Changes the record in memory and does not call Save_Data() itself. For a game with average
// deadwood 12.5 and score 40, a record at 3 games, 30 deadwood and 100 points moves to 4, 42.5 and
// 140.
void PlayerManager::SaveGameStatsData(float lastGameAverageDeadwood, int32_t lastGameScore) {
    Data_To_Save* record = Record(scene());
    if (!record) {
        engine::Log::Error(
            "SaveGameStatsData: no player record in the scene; the game is not "
            "counted");
        return;
    }
    record->Total_Game_Played = CountOneMore(record->Total_Game_Played, "games played");
    record->Total_Deadwood += lastGameAverageDeadwood;
    record->Total_Points += static_cast<float>(lastGameScore);
    // A larger average replaces the best, and the comparisons are with this run's bests.
    if (bestDeadwood < lastGameAverageDeadwood || totalGamePlayed == 1) {
        bestDeadwood = lastGameAverageDeadwood;
        record->Best_Deadwood = lastGameAverageDeadwood;
    }
    if (static_cast<float>(lastGameScore) > bestPoints) {
        bestPoints = static_cast<float>(lastGameScore);
        record->Best_Points = bestPoints;
    }
    UpdateStatsDisplay();
}

// Reads through the getters, so without a player record the texts show "0" and "0.00".
void PlayerManager::UpdateStatsDisplay() {
    Show(totalGamesPlayedText, std::to_string(GetTotalGamesPlayed()));
    Show(totalDeadwoodText, FormatF2(GetTotalDeadwood()));
    Show(bestDeadwoodText, FormatF2(GetBestDeadwood()));
    Show(totalPointsText, FormatF2(GetTotalPoints()));
    Show(bestPointsText, FormatF2(GetBestPoints()));
}

int32_t PlayerManager::GetTotalGamesPlayed() const {
    return RecordField(scene(), &Data_To_Save::Total_Game_Played);
}
float PlayerManager::GetTotalDeadwood() const {
    return RecordField(scene(), &Data_To_Save::Total_Deadwood);
}
float PlayerManager::GetBestDeadwood() const {
    return RecordField(scene(), &Data_To_Save::Best_Deadwood);
}
float PlayerManager::GetTotalPoints() const {
    return RecordField(scene(), &Data_To_Save::Total_Points);
}
float PlayerManager::GetBestPoints() const {
    return RecordField(scene(), &Data_To_Save::Best_Points);
}

void PlayerManager::WinGame() {
    if (!gameManager) return;
    engine::Log::Info("WinGame: stake prize " + std::to_string(gameManager->GetWinPrize()) + " " +
                      ToString(gameManager->GetGameCurrencyType()));
}

// Gives two decimals with halves rounded away from zero: -2.125 becomes -212.5 cents, then -213,
// and prints as "-2.13".
std::string PlayerManager::FormatF2(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // A float times 100 is exact in long double, so the rounding sees the float's true value.
    const long double cents = std::round(static_cast<long double>(value) * 100.0L);
    // Below this limit the cents fit a long long, whose largest value is about 9.22e18. A larger
    // value goes through snprintf, since converting it could be undefined.
    if (std::fabs(cents) >= 9e18L) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
        return buffer;
    }
    const auto whole = static_cast<long long>(cents);
    const long long magnitude = whole < 0 ? -whole : whole;
    char buffer[64];
    // The sign is printed apart, because integer division would lose it for values between -1 and
    // 0: -50 cents has a whole part of 0, yet must print "-0.50". A value such as -0.004 rounds to
    // zero cents and prints "0.00" without a minus.
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", whole < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
    return buffer;
}

#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Subscription.h"

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

class GameManager;

// The guest flag and the play statistics of the player record: updated each time a game is
// closed, shown on the profile screen. The statistics reach the cloud with the next save.
class PlayerManager : public engine::Cloneable<PlayerManager> {
public:
    // The scene's player manager: registered by its creation step, none
    // before it and after it went.
    static PlayerManager* InScene(const engine::Scene& scene);

    bool isGuest = false;
    // The scene's counter; nothing here changes it.
    int32_t totalGamePlayed = 0;
    // The bests of this run, from 0 at every launch (not the record's stored bests).
    float bestDeadwood = 0;
    float bestPoints = 0;
    // Found when the component starts; its closed games arrive at SaveGameStatsData.
    GameManager* gameManager = nullptr;

    engine::Text* totalGamesPlayedText = nullptr;
    engine::Text* totalDeadwoodText = nullptr;
    engine::Text* bestDeadwoodText = nullptr;
    engine::Text* totalPointsText = nullptr;
    engine::Text* bestPointsText = nullptr;
    engine::GameObject* PlayerProfilePanel = nullptr;
    engine::GameObject* GuestProfilePanel = nullptr;

    void EnableGuestBool() { isGuest = true; }
    void OpenPlayerManager();
    void UpdateStatsDisplay();
    // A game was closed with this average deadwood of the human and the human's final score.
    // The count of games stops at the largest 32-bit value (with an error line) instead of
    // overflowing.
    void SaveGameStatsData(float lastGameAverageDeadwood, int32_t lastGameScore);

    // The record's values (0 without a record keeper in the scene).
    int32_t GetTotalGamesPlayed() const;
    float GetTotalDeadwood() const;
    float GetBestDeadwood() const;
    float GetTotalPoints() const;
    float GetBestPoints() const;

    // The end of a game against a computer opponent, whoever won: reads the stake's prize and
    // currency and changes nothing (the balance moves with the round's result).
    void WinGame();

    // "F2": exactly two decimals, halves rounded away from zero (12.5 -> "12.50").
    static std::string FormatF2(float value);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The controller's closed games, followed while both live.
    engine::Subscription gameStats_;
};

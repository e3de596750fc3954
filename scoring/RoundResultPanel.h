#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/Subscription.h"
#include "engine/Vector2.h"
#include "rules/Enumerations.h"

namespace engine {
class CloneMap;
class GameObject;
class Text;
class Transform;
}  // namespace engine
class Card;
class RoundEndScreen;
struct RoundResult;

// The result of a finished game over the round end's rows, once the round end's own schedule
// has run: who won and how, both deadwood counts, the points, and the coin change ("+47 coins",
// "−25 coins") with coins flying from the opponent into the balance or out of it. Hidden again
// when the next round end begins. It also names both sides of the round end.
class RoundResultPanel : public engine::Cloneable<RoundResultPanel> {
public:
    static constexpr int kFlyingCoins = 6;
    static constexpr float kCoinFlightTime = 0.6f;
    static constexpr float kCoinInterval = 0.1f;

    RoundResultPanel() = default;
    // A copy shows nothing and listens to nothing until it is created.
    RoundResultPanel(const RoundResultPanel& other);
    ~RoundResultPanel() override;

    RoundEndScreen* screen = nullptr;
    // What is shown and hidden; off until a result is there.
    engine::GameObject* panel = nullptr;
    engine::Text* headline = nullptr;
    engine::Text* howText = nullptr;
    engine::Text* deadwoodText = nullptr;
    engine::Text* pointsText = nullptr;
    engine::Text* coinsText = nullptr;
    engine::Text* balanceText = nullptr;
    // Each side's name on the round end, slot 0 the human.
    std::array<engine::Text*, 2> sideNames{};
    // Where the flying coins go to (a win) or come from (a loss), and the opponent's end.
    engine::Transform* balancePoint = nullptr;
    engine::Transform* opponentPoint = nullptr;
    std::string coinPicture = "UI/coin";
    // The laid-off cards are marked: a gold ring beneath each (under `ringHolder`, drawn
    // before the rows) and a "LAID OFF" badge over its lower part (under `badgeHolder`, drawn
    // after them). `cardSize` is a card's size on the rows.
    engine::Transform* ringHolder = nullptr;
    engine::Transform* badgeHolder = nullptr;
    engine::Vector2 cardSize{114, 162.75f};

    void Show(const RoundResult& result);
    void Hide();
    bool isShowing() const;

    // "+47 coins", "−25 coins" (with a minus sign), "0 coins".
    static std::string CoinChangeText(int64_t change);
    // "by Knock", "with Gin", "with Big Gin", "by Undercut".
    static std::string HowText(WinType winType, bool undercut);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void NameSides();
    std::string NameOf(size_t slot) const;
    void FlyCoins(int32_t before, int32_t after);
    void MarkLayoffs(const std::vector<Card*>& cards);
    engine::GameObject* Pooled(std::vector<engine::GameObject*>& pool, size_t index,
                               engine::Transform* holder, const std::string& name,
                               engine::Vector2 size);
    engine::GameObject* Coin(size_t index);

    std::vector<engine::GameObject*> coins_;
    std::vector<engine::GameObject*> rings_;
    std::vector<engine::GameObject*> badges_;
    engine::Subscription scored_;
    engine::Subscription decided_;
    engine::Lifetime lifetime_;
};

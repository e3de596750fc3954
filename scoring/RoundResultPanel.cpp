/*
 * Shows how a settled round ended: who won and how, both deadwoods, the points and, after a game,
 * the coins moving between the players. Two callbacks of the round end screen drive it: the
 * decision hides the panel and names the sides, and the settlement fills and shows it. Show writes
 * the texts, marks the laid off cards and starts the coin flight. Rings, badges and coins are
 * created on first use and kept in pools, which Hide switches off for the next round.
 */
#include "scoring/RoundResultPanel.h"

#include <cstdlib>

#include "engine/Assets.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"
#include "players/Player.h"
#include "table/Card.h"
#include "scoring/PlayerUI.h"
#include "scoring/RoundEndScreen.h"
#include "scoring/RoundResult.h"

namespace {

constexpr const char* kMinusSign = "\xE2\x88\x92";
constexpr engine::Vector2 kCoinSize{56, 56};
constexpr engine::Color kWinColour{0.45f, 0.95f, 0.45f, 1};
constexpr engine::Color kLossColour{1, 0.45f, 0.4f, 1};
constexpr engine::Color kRingColour{1, 0.82f, 0.3f, 1};

// A label that is not wired is skipped, so the panel works with only some of its texts.
void SetText(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

// Copies the links and settings only. The pools, subscriptions and lifetime start fresh, so a copy
// does not move the original's marks and coins; the links still point at the original's objects
// until RemapReferences runs.
RoundResultPanel::RoundResultPanel(const RoundResultPanel& other)
    : Cloneable(other),
      screen(other.screen),
      panel(other.panel),
      headline(other.headline),
      howText(other.howText),
      deadwoodText(other.deadwoodText),
      pointsText(other.pointsText),
      coinsText(other.coinsText),
      balanceText(other.balanceText),
      sideNames(other.sideNames),
      balancePoint(other.balancePoint),
      opponentPoint(other.opponentPoint),
      coinPicture(other.coinPicture),
      ringHolder(other.ringHolder),
      badgeHolder(other.badgeHolder),
      cardSize(other.cardSize) {}

RoundResultPanel::~RoundResultPanel() = default;

// The screen must be set before this runs, since without one the panel subscribes to nothing.
void RoundResultPanel::Awake() {
    if (!screen) return;
    scored_ = screen->OnRoundScoredCB.Subscribe([this](const RoundResult& result) { Show(result); });
    decided_ = screen->OnRoundDecidedCB.Subscribe([this](const rules::RoundOutcome&) {
        Hide();
        NameSides();
    });
}

void RoundResultPanel::OnDestroy() {
    scored_.Cancel();
    decided_.Cancel();
    // The coin flights' completions capture this panel and are guarded by this lifetime, so it
    // ends with the panel.
    lifetime_.End();
}

bool RoundResultPanel::isShowing() const {
    // Reads the panel's own switch, so the answer does not depend on whether its parents are on.
    return panel && panel->activeSelf();
}

void RoundResultPanel::Hide() {
    if (panel) panel->SetActive(false);
    for (engine::GameObject* coin : coins_) {
        // Killed before the coin is switched off, so that a flight left from the last settlement
        // does not run on into the new round.
        engine::Tweens::Kill(coin->transform());
        coin->SetActive(false);
    }
    for (auto* pool : {&rings_, &badges_})
        for (engine::GameObject* mark : *pool) mark->SetActive(false);
}

// The slot must be 0 or 1, as it indexes the screen's two areas. Any missing link on the way to
// the opponent's name gives the plain fallback.
std::string RoundResultPanel::NameOf(size_t slot) const {
    if (slot == 0) return "YOU";
    const Player* seat = screen ? screen->playerCardsAreas[slot].player : nullptr;
    if (seat && seat->playerUI && seat->playerUI->playerName)
        return engine::ShownText(*seat->playerUI->playerName);
    return "OPPONENT";
}

void RoundResultPanel::NameSides() {
    for (size_t slot = 0; slot < sideNames.size(); ++slot) SetText(sideNames[slot], NameOf(slot));
}

// The sign is put in front by hand, so the amount is made positive first: 250 gives "+250 coins",
// and 0 gives "0 coins" with no sign.
std::string RoundResultPanel::CoinChangeText(int64_t change) {
    const std::string amount = std::to_string(std::llabs(change)) + " coins";
    if (change > 0) return "+" + amount;
    if (change < 0) return kMinusSign + amount;
    return amount;
}

std::string RoundResultPanel::HowText(WinType winType, bool undercut) {
    // The flag goes first because after an undercut the win type can still say how the round was
    // declared, such as Knock.
    if (undercut || winType == WinType::Undercut) return "by Undercut";
    switch (winType) {
        case WinType::Gin:
            return "with Gin";
        case WinType::BigGin:
            return "with Big Gin";
        default:
            return "by Knock";
    }
}

// The result is ordered by winner and loser, the panel by seat, so humanWon decides which value
// goes where. If the opponent wins with 3 against 12, the text reads YOU 12 and 3 for the
// opponent.
void RoundResultPanel::Show(const RoundResult& result) {
    if (!panel) return;
    const std::string winnerName = NameOf(result.humanWon ? 0 : 1);
    SetText(headline, result.humanWon ? "YOU WIN" : winnerName + " WINS");
    SetText(howText, HowText(result.winType, result.undercut));
    const int32_t humanDeadwood = result.humanWon ? result.winnerDeadwood : result.loserDeadwood;
    const int32_t opponentDeadwood = result.humanWon ? result.loserDeadwood : result.winnerDeadwood;
    SetText(deadwoodText, "Deadwood: YOU " + std::to_string(humanDeadwood) + "  \xC2\xB7  " +
                              NameOf(1) + " " + std::to_string(opponentDeadwood));
    // The round's points do not include the stake's bonus, so it is added here: 15 and 10 show as
    // "+25".
    SetText(pointsText, "+" + std::to_string(result.roundPoints + result.bonus) + " points to " +
                            (result.humanWon ? std::string("you") : winnerName));
    // Coins are shown only when the game ended and both balances could be read. Otherwise the
    // change stays 0, which takes the win colour, and the balance text is emptied.
    const bool settled = result.matchOver && result.coinsBefore && result.coinsAfter;
    // Widened before subtracting, since the difference of two 32-bit balances may not fit in 32
    // bits.
    const int64_t change =
        settled ? int64_t{*result.coinsAfter} - int64_t{*result.coinsBefore} : 0;
    SetText(coinsText, settled ? CoinChangeText(change) : "Next round");
    if (coinsText) coinsText->color = change < 0 ? kLossColour : kWinColour;
    // Starts at the old balance; FlyCoins brings it to the new one.
    SetText(balanceText, settled ? std::to_string(*result.coinsBefore) : "");
    panel->SetActive(true);
    MarkLayoffs(result.layoffCards);
    if (settled) FlyCoins(*result.coinsBefore, *result.coinsAfter);
}

// Grows the pool until the index exists, then reuses what is there. The holder, name and size
// count only on creation, so a later call with another size changes nothing.
engine::GameObject* RoundResultPanel::Pooled(std::vector<engine::GameObject*>& pool, size_t index,
                                             engine::Transform* holder, const std::string& name,
                                             engine::Vector2 size) {
    while (pool.size() <= index) {
        engine::GameObject* object =
            scene().CreateGameObject(name + std::to_string(pool.size()), holder);
        object->AddComponent<engine::RectTransform>(size);
        pool.push_back(object);
    }
    return pool[index];
}

// Marks are placed where the cards are at this moment and do not follow them. Only as many as
// there are cards are switched on, and spare ones are not switched off here, so Hide has to run
// between two results.
void RoundResultPanel::MarkLayoffs(const std::vector<Card*>& cards) {
    if (!ringHolder || !badgeHolder) return;
    for (size_t i = 0; i < cards.size(); ++i) {
        const engine::Vector3 at = cards[i]->transform().position();
        // The ring is 16 larger than the card, which leaves 8 showing on each side.
        engine::GameObject* ring =
            Pooled(rings_, i, ringHolder, "LayoffRing", cardSize + engine::Vector2{16, 16});
        // The look is added once, when the pooled object is new; later rounds only move it and
        // switch it on.
        if (!ring->GetComponent<engine::Image>()) {
            auto* image = ring->AddComponent<engine::Image>(
                engine::Assets::Instance().LoadSprite("UI/panel"));
            image->type = engine::Image::Type::Sliced;
            image->color = kRingColour;
            image->raycastTarget = false;
        }
        ring->transform().SetPosition(at);
        ring->SetActive(true);

        engine::GameObject* badge =
            Pooled(badges_, i, badgeHolder, "LayoffBadge", {cardSize.x, 34});
        if (!badge->GetComponent<engine::Image>()) {
            auto* plate = badge->AddComponent<engine::Image>(
                engine::Assets::Instance().LoadSprite("UI/panel"));
            plate->type = engine::Image::Type::Sliced;
            plate->color = {0.05f, 0.12f, 0.08f, 0.9f};
            plate->raycastTarget = false;
            engine::GameObject* label = scene().CreateGameObject("Text", &badge->transform());
            label->AddComponent<engine::RectTransform>(engine::Vector2{cardSize.x - 8, 34});
            auto* text = label->AddComponent<engine::Text>("LAID OFF");
            text->fontSize = 20;
            text->bold = true;
            text->singleLine = true;
            text->color = kRingColour;
            text->alignment = engine::Text::Alignment::MiddleCenter;
            text->raycastTarget = false;
        }
        // Shifted by 30% of the card's height from its centre: 60 for a height of 200.
        badge->transform().SetPosition(at + engine::Vector3{0, -cardSize.y * 0.3f, 0});
        badge->SetActive(true);
    }
}

// Coins are children of the panel, so it must not be null; Show has returned by then if it is. A
// new coin stays off until its flight is set up.
engine::GameObject* RoundResultPanel::Coin(size_t index) {
    while (coins_.size() <= index) {
        engine::GameObject* coin =
            scene().CreateGameObject("FlyingCoin" + std::to_string(coins_.size()), &panel->transform());
        coin->AddComponent<engine::RectTransform>(kCoinSize);
        auto* image =
            coin->AddComponent<engine::Image>(engine::Assets::Instance().LoadSprite(coinPicture));
        image->raycastTarget = false;
        coin->SetActive(false);
        coins_.push_back(coin);
    }
    return coins_[index];
}

// Coins fly one after another; the balance moves a share at each arrival and ends exactly on
// the settled amount with the last.
void RoundResultPanel::FlyCoins(int32_t before, int32_t after) {
    // With no change, or without both end points, there is nothing to fly and the final amount is
    // written at once.
    if (before == after || !balancePoint || !opponentPoint) {
        SetText(balanceText, std::to_string(after));
        return;
    }
    const bool won = after > before;
    const engine::Vector3 from = (won ? opponentPoint : balancePoint)->position();
    const engine::Vector3 to = (won ? balancePoint : opponentPoint)->position();
    for (int i = 0; i < kFlyingCoins; ++i) {
        engine::GameObject* coin = Coin(static_cast<size_t>(i));
        // A reused coin may still have a flight running, which would pull it away from its new
        // start.
        engine::Tweens::Kill(coin->transform());
        coin->transform().SetPosition(from);
        coin->SetActive(true);
        // The share is multiplied before dividing, in 64 bits, so rounding does not pile up and
        // the last coin gives exactly the new balance. With four coins, 100 to 201 would show 125,
        // 150, 175 and 201.
        const int64_t shown = before + (int64_t{after} - before) * (i + 1) / kFlyingCoins;
        // Each coin has the same flight time and starts one interval after the one before, so the
        // arrivals, and with them the shown amounts, come in order.
        engine::Tweens::Move(coin->transform(), to, kCoinFlightTime)
            .SetDelay(kCoinInterval * static_cast<float>(i))
            .OnComplete(lifetime_.Guard([this, coin, shown] {
                coin->SetActive(false);
                SetText(balanceText, std::to_string(shown));
            }));
    }
}

// Points a copy at its own cloned objects. The coin picture and card size are plain settings and
// need no mapping, and the pools are not carried over by the copy.
void RoundResultPanel::RemapReferences(const engine::CloneMap& map) {
    screen = map.Get(screen);
    panel = map.Get(panel);
    headline = map.Get(headline);
    howText = map.Get(howText);
    deadwoodText = map.Get(deadwoodText);
    pointsText = map.Get(pointsText);
    coinsText = map.Get(coinsText);
    balanceText = map.Get(balanceText);
    for (engine::Text*& name : sideNames) name = map.Get(name);
    balancePoint = map.Get(balancePoint);
    opponentPoint = map.Get(opponentPoint);
    ringHolder = map.Get(ringHolder);
    badgeHolder = map.Get(badgeHolder);
}

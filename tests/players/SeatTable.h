#pragma once

// A headless table for the seat tests, made of the real components: the stock with its 52
// cards and count label, the discard pile, the card holder, the human's hand and the bot's
// hand, both seat panels with their turn timers, the pass button, the banner and the match
// controller. Tests either play a real game through the controller, or bind seats of their
// own to the hands, deal them chosen cards and set the phase by hand.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/TableMessages.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "players/Player.h"
#include "scoring/PlayerUI.h"
#include "scoring/TurnTimer.h"
#include "shell/FullscreenTextMessage.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"

class SeatTable {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    struct TimedMove {
        MoveRecord move;
        double time;
    };

    engine::Scene scene;
    Deck* deck = nullptr;
    DiscardPile* pile = nullptr;
    Hand* humanHand = nullptr;
    BotHand* botHand = nullptr;
    FullscreenTextMessage* banner = nullptr;
    GameManager* manager = nullptr;
    std::vector<TimedMove> moves;

    SeatTable() {
        scene.MakeCurrent();
        engine::Transform* root = &scene.CreateGameObject("Table")->transform();

        engine::GameObject* stock = scene.CreateGameObject("Stock", root);
        stock->transform().SetPosition({300, 540, 0});
        scene.CreateGameObject("Count", &stock->transform())->AddComponent<engine::Text>();
        deck = scene.CreateGameObject("Deck", &stock->transform())->AddComponent<Deck>();

        engine::GameObject* pileObject = scene.CreateGameObject("DiscardPile", root);
        pileObject->transform().SetPosition({600, 540, 0});
        pile = pileObject->AddComponent<DiscardPile>();

        engine::GameObject* human = scene.CreateGameObject("PlayerHand", root);
        human->transform().SetPosition({960, 150, 0});
        humanHand = human->AddComponent<Hand>();
        engine::GameObject* bot = scene.CreateGameObject("EnemyHand", root);
        bot->transform().SetPosition({960, 930, 0});
        botHand = bot->AddComponent<BotHand>();
        botHand->isBot = true;

        MakePanel("PlayerUI", root);
        MakePanel("EnemyUI", root);
        scene.CreateGameObject("PassBtn", root);

        engine::GameObject* bannerObject = scene.CreateGameObject("Banner", root);
        bannerObject->AddComponent<engine::CanvasGroup>();
        scene.CreateGameObject("Text", &bannerObject->transform())->AddComponent<engine::Text>();
        banner = bannerObject->AddComponent<FullscreenTextMessage>();

        scene.CreateGameObject("CardHolder", root)->SetTag("CardHolder");

        manager = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        TableMessages::Wire(*manager, banner, nullptr);
        manager->thisPlayerHand = humanHand;
        manager->otherPlayerHand = botHand;
        manager->OnMoveCB.Add([this](const MoveRecord& move) { moves.push_back({move, Now()}); });
        Step(kFrame);
    }

    void Step(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Step(kFrame);
    }
    // Steps until `done` or `limit` seconds have passed; true when done.
    bool StepUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0; t < limit; t += kFrame) {
            if (done()) return true;
            scene.Step(kFrame);
        }
        return done();
    }
    double Now() const { return scene.clock().time(); }

    // --- A real game -------------------------------------------------------------------------

    void StartAndDeal(int32_t seed, bool playerStarts = true) {
        manager->StartNewGame(GameType::Quick, Bid(),
                              GameData(seed, "bot", std::string("Robo"), 0, 0, playerStarts, true));
        Step(3.5f);
    }
    Player* Human() const { return humanHand->playerOfThisHand(); }
    Player* Bot() const { return botHand->playerOfThisHand(); }
    GamePhase Phase() const { return manager->gamePhase(); }

    // --- Seats of the test's own ---------------------------------------------------------------

    // The card of the table with that code ("TH").
    Card* CardOf(const std::string& code) const {
        for (Card* card : deck->cardsPool)
            if (CardCode::Format(*card) == code) return card;
        ADD_FAILURE() << "no card " << code;
        return nullptr;
    }
    // `codes` become the hand's cards, in that order, with the hand in play and its melds
    // found.
    void Give(Hand* hand, const std::string& codes) {
        std::istringstream in(codes);
        for (std::string code; in >> code;) {
            Card* card = CardOf(code);
            card->transform().SetParent(&hand->transform(), false);
            card->SetPreviousParent(&hand->gameObject());
            card->SetIsReversed(hand->isBot);
        }
        hand->gameIsStarted = true;
        hand->AutomaticFindSequences();
    }
    // `code` lies face up on the discard pile.
    void PutOnPile(const std::string& code) {
        Card* card = CardOf(code);
        card->transform().SetParent(&pile->transform(), false);
        card->SetPreviousParent(&pile->gameObject());
        card->SetIsReversed(false);
    }
    // Seats act only while a game runs; the phase stands in for one.
    void SetPhase(GamePhase phase) { manager->SetGamePhase(phase); }

    std::vector<Card*> Discards() const { return pile->GetCardsFromZone(); }
    Card* TopOfPile() const {
        const std::vector<Card*> cards = Discards();
        return cards.empty() ? nullptr : cards.back();
    }
    static bool Holds(const Hand* hand, const Card* card) {
        for (const Card* c : hand->GetCardsFromZone())
            if (c == card) return true;
        return false;
    }

private:
    void MakePanel(const std::string& name, engine::Transform* root) {
        engine::GameObject* panel = scene.CreateGameObject(name, root);
        engine::GameObject* timer = scene.CreateGameObject("Timer", &panel->transform());
        timer->AddComponent<engine::CanvasGroup>();
        timer->AddComponent<engine::Slider>();
        timer->AddComponent<TurnTimer>();
        panel->AddComponent<PlayerUI>();
    }
};

/*
 * Builds a whole match in its constructor, so that a test can play it without a window by stepping
 * frames. The constructor creates the objects, hands both hands to the manager, hooks up the
 * callbacks and runs one frame. A test then starts a game, advances time in fixed steps and reads
 * the state through small queries that ask the live components on each call. The manager's moves
 * are collected on the side in the order they are reported.
 */
#pragma once

// A headless table with what the match components need: the stock with its count label, the
// discard pile, the card holder, both hands, both seat panels with their turn timers, the pass
// button, the banner and the yes/no popup, and the match controller. Frames are stepped with
// a fixed frame time.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/TableMessages.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "players/Player.h"
#include "scoring/PlayerUI.h"
#include "scoring/TurnTimer.h"
#include "shell/DecisionPopup.h"
#include "shell/FullscreenTextMessage.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"

class MatchTable {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Declared before the pointers below, which refer to objects created in this scene; the class
    // deletes none of them itself.
    engine::Scene scene;
    engine::GameObject* cardHolder = nullptr;
    engine::Text* countLabel = nullptr;
    Deck* deck = nullptr;
    DiscardPile* pile = nullptr;
    Hand* humanHand = nullptr;
    BotHand* botHand = nullptr;
    engine::GameObject* passBtn = nullptr;
    FullscreenTextMessage* banner = nullptr;
    DecisionPopup* popup = nullptr;
    GameManager* manager = nullptr;
    // Filled by the callback set in the constructor and not cleared by StartGame, so after a
    // second game it holds the moves of both.
    std::vector<MoveRecord> moves;

    // Children and neighbouring components are created before the component that sits on top of
    // them: the count text before Deck, the canvas group and text before the banner. Keep that
    // order when adding objects.
    MatchTable() {
        scene.MakeCurrent();
        engine::GameObject* table = scene.CreateGameObject("Table");
        engine::Transform* root = &table->transform();

        engine::GameObject* stock = scene.CreateGameObject("Stock", root);
        stock->transform().SetPosition({300, 540, 0});
        countLabel =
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

        MakePanel("PlayerUI", root);
        MakePanel("EnemyUI", root);
        passBtn = scene.CreateGameObject("PassBtn", root);

        engine::GameObject* bannerObject = scene.CreateGameObject("Banner", root);
        bannerObject->AddComponent<engine::CanvasGroup>();
        scene.CreateGameObject("Text", &bannerObject->transform())->AddComponent<engine::Text>();
        banner = bannerObject->AddComponent<FullscreenTextMessage>();

        engine::GameObject* popupObject = scene.CreateGameObject("DecisionPopup", root);
        popupObject->AddComponent<engine::CanvasGroup>();
        engine::GameObject* panel = scene.CreateGameObject("Panel", &popupObject->transform());
        scene.CreateGameObject("Text", &panel->transform())->AddComponent<engine::Text>();
        popup = popupObject->AddComponent<DecisionPopup>();

        cardHolder = scene.CreateGameObject("CardHolder", root);
        cardHolder->SetTag("CardHolder");

        engine::GameObject* managerObject = scene.CreateGameObject("GameManager");
        manager = managerObject->AddComponent<GameManager>();
        manager->thisPlayerHand = humanHand;
        manager->otherPlayerHand = botHand;
        // The lambda holds this object's address, so the table must stay where it was built; a
        // copy would leave the callback writing to the first table's list.
        manager->OnMoveCB.Add([this](const MoveRecord& move) { moves.push_back(move); });
        TableMessages::Wire(*manager, banner, popup);
        // The first frame runs only after the hands, the move callback and the messages are in
        // place.
        Step(kFrame);
    }

    void Step(float seconds) {
        // Adding a half rounds to the nearest frame: 3.5 s gives 210, even if the division lands
        // just below it. Less than half a frame steps nothing.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Step(kFrame);
    }
    // Steps until `done` or `limit` seconds have passed; true when done.
    bool StepUntil(const std::function<bool()>& done, float limit) {
        // The condition is asked before each frame, so one that already holds costs no time.
        for (float t = 0; t < limit; t += kFrame) {
            if (done()) return true;
            scene.Step(kFrame);
        }
        // Asked once more, since the last frame may have fulfilled the condition.
        return done();
    }
    double Now() const { return scene.clock().time(); }

    static GameData Data(int32_t seed, bool playerStarts = true) {
        return GameData(seed, "bot", std::string("Robo"), 0, 0, playerStarts, true);
    }
    // Steps no frame itself; the caller moves the deal on.
    void StartGame(int32_t seed, bool playerStarts = true) {
        manager->StartNewGame(GameType::Quick, Bid(), Data(seed, playerStarts));
    }
    // Starts a game and steps to the end of the deal.
    void StartAndDeal(int32_t seed, bool playerStarts = true) {
        StartGame(seed, playerStarts);
        // 210 frames, about three more than the 3.45 s at which the deal ends.
        Step(3.5f);
    }

    Player* Human() const { return humanHand->playerOfThisHand(); }
    Player* Bot() const { return botHand->playerOfThisHand(); }
    GamePhase Phase() const { return manager->gamePhase(); }
    bool HumanOnTurn() const { return manager->currentPlayer() == Human(); }

    // Returned by value: the list is a snapshot that later moves leave alone, while the cards in
    // it are the live ones.
    std::vector<Card*> Stock() const { return deck->GetCardsFromDeck(); }
    std::vector<Card*> Discards() const { return pile->GetCardsFromZone(); }
    static size_t CardsIn(const Hand* hand) { return hand->GetCardsFromZone().size(); }

    std::vector<MoveRecord::Action> Actions() const {
        std::vector<MoveRecord::Action> out;
        for (const MoveRecord& move : moves) out.push_back(move.action);
        return out;
    }

private:
    // The timer child is complete before PlayerUI is added to the panel. No pointer is kept, so
    // the object name is the only handle this class leaves to the panel.
    void MakePanel(const std::string& name, engine::Transform* root) {
        engine::GameObject* panel = scene.CreateGameObject(name, root);
        engine::GameObject* timer = scene.CreateGameObject("Timer", &panel->transform());
        timer->AddComponent<engine::CanvasGroup>();
        timer->AddComponent<engine::Slider>();
        timer->AddComponent<TurnTimer>();
        panel->AddComponent<PlayerUI>();
    }
};

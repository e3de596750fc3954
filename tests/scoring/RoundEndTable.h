#pragma once

// The real table (app/TableSceneBuilder through the headless harness) with the round end
// screen built beside it, a wallet and a player record, and a round arranged on purpose: the
// seats play a real deal up to the human's first discard turn, then both hands are given the
// cards a case needs and the human declares the round through the match controller.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "account/Cloud_DataBase.h"
#include "account/StatsGold.h"
#include "app/RoundEndScreenBuilder.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "rules/Bid.h"
#include "scoring/DeadwoodArea.h"
#include "scoring/MeldArea.h"
#include "scoring/RoundEndScreen.h"
#include "scoring/RoundResult.h"
#include "shell/FullscreenTextMessage.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

enum class Declare { Knock, Gin, BigGin };

class RoundEndTable {
public:
    explicit RoundEndTable(float frameTime = TableHarness::kFrame, std::string balance = "200")
        : h(frameTime) {
        h.scene.MakeCurrent();
        engine::GameObject* wallet = h.scene.CreateGameObject("Gold");
        h.scene.CreateGameObject("Amount", &wallet->transform())->AddComponent<engine::Text>();
        gold = wallet->AddComponent<StatsGold>();
        gold->amountTxt = std::move(balance);
        cloud = h.scene.CreateGameObject("CloudDataBase")->AddComponent<Cloud_DataBase>();
        built = RoundEndScreenBuilder::Build(h.scene, canvas());
        screen = built.screen;
        screen->OnRoundScoredCB.Add([this](const RoundResult& r) { results.push_back(r); });
    }

    TableHarness h;
    StatsGold* gold = nullptr;
    Cloud_DataBase* cloud = nullptr;
    RoundEndScreenObjects built;
    RoundEndScreen* screen = nullptr;
    std::vector<RoundResult> results;
    // Every text the banner showed during the round end, in order.
    std::vector<std::string> banners;

    engine::Transform* canvas() const { return h.table.gameArea->transform().parent(); }

    // A real deal with the human first; the human takes the upcard, so it is in its discard
    // turn with eleven cards. Then the hands hold exactly `human` (11) and `bot` (10).
    void Arrange(const std::vector<std::string>& human, const std::vector<std::string>& bot,
                 const Bid& stake = Bid()) {
        h.scene.MakeCurrent();
        h.table.gameManager->StartNewGame(GameType::Quick, stake,
                                          GameData(417, "bot", std::nullopt, 0, 0, true, true));
        GiveAfterTheDeal(human, bot);
    }

    // The same in the game already started, once its deal has ended.
    void GiveAfterTheDeal(const std::vector<std::string>& human,
                          const std::vector<std::string>& bot) {
        ASSERT_TRUE(h.StepUntil([&] { return h.HumanOnTurn(); }, 10)) << "no upcard offer";
        ASSERT_TRUE(h.Settle());
        ASSERT_TRUE(h.Tap(h.table.discardPile->gameObject()));
        ASSERT_TRUE(h.Settle());
        ASSERT_EQ(h.phase(), GamePhase::Discard);
        Give(*h.table.playerHand, human);
        Give(*h.table.opponentHand, bot);
        ASSERT_TRUE(h.Settle());
        ASSERT_EQ(Codes(h.table.playerHand->GetCardsFromZone()), Sorted(human));
        ASSERT_EQ(Codes(h.table.opponentHand->GetCardsFromZone()), Sorted(bot));
    }

    void DeclareAs(Declare how) {
        GameManager& manager = *h.table.gameManager;
        if (how == Declare::Knock) manager.OnKnock();
        if (how == Declare::Gin) manager.OnGin();
        if (how == Declare::BigGin) manager.OnBigGin();
    }

    // Frames until the round is settled, noting the banner's texts on the way.
    bool PlayRoundEnd(double maxSeconds = 30) {
        const size_t before = results.size();
        return h.StepUntil(
            [&] {
                NoteBanner();
                return results.size() > before;
            },
            maxSeconds);
    }

    void NoteBanner() {
        const FullscreenTextMessage* banner = h.table.banner;
        if (!banner->gameObject().activeInHierarchy() || banner->myText == nullptr) return;
        const std::string& text = banner->myText->text;
        // A note in the caption line alone announces nothing.
        if (text.empty()) return;
        if (banners.empty() || banners.back() != text) banners.push_back(text);
    }

    Card* CardByCode(const std::string& code) const {
        for (Card* card : h.scene.FindObjectsOfType<Card>(true))
            if (CardCode::Format(*card) == code) return card;
        return nullptr;
    }

    // The codes of the cards among `parent`'s children, in child order (other objects skipped).
    static std::vector<std::string> ChildCodes(const engine::Transform& parent) {
        std::vector<std::string> codes;
        for (const engine::Transform* child : parent.children())
            if (const Card* card = child->gameObject().GetComponent<Card>())
                codes.push_back(CardCode::Format(*card));
        return codes;
    }

    static std::set<std::string> Codes(const std::vector<Card*>& cards) {
        std::set<std::string> codes;
        for (const Card* card : cards) codes.insert(CardCode::Format(*card));
        return codes;
    }

private:
    static std::set<std::string> Sorted(const std::vector<std::string>& codes) {
        return {codes.begin(), codes.end()};
    }

    // The hand's other cards go onto the stock; the wanted ones come from wherever they lie.
    void Give(Hand& hand, const std::vector<std::string>& codes) {
        const std::set<std::string> wanted = Sorted(codes);
        for (Card* card : hand.GetCardsFromZone()) {
            if (wanted.count(CardCode::Format(*card)) != 0) continue;
            Place(*card, h.table.deck->transform());
            card->SetIsReversed(true);
        }
        for (const std::string& code : codes) {
            Card* card = CardByCode(code);
            ASSERT_NE(card, nullptr) << code;
            if (card->transform().parent() == &hand.transform()) continue;
            Place(*card, hand.transform());
            hand.ShowCard(card);
        }
        hand.AutomaticFindSequences();
    }

    static void Place(Card& card, engine::Transform& container) {
        engine::Tweens::Kill(card.gameObject());
        card.transform().SetParent(&container, false);
        card.transform().SetLocalPosition({0, 0, 0});
        card.transform().SetLocalEulerAngles({0, 0, 0});
        card.transform().SetLocalScale({1, 1, 1});
    }
};

// The game's side of the rounds the server checks, with an opener of the test's own: a
// signed-in player's game waits for the game the server opens and is dealt from its seed and
// seat order, a guest's deals at once from its own seed, a game that cannot be opened does not
// start and says so, and the journal describes every move of both seats as the match took it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/CoinAccount.h"
#include "app/RoundJournal.h"
#include "engine/Log.h"
#include "match/GameManager.h"
#include "rules/Match.h"
#include "services/IGameOpener.h"
#include "services/InMemoryCoinLedger.h"
#include "table/Card.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

// Opens games as the test says, on a Poll while it is not held.
class GivenOpener : public IGameOpener {
public:
    struct Asked {
        std::string bot;
        bool playerStarts = true;
    };
    std::vector<Asked> asked;
    // The answer of the next Poll: a game of this seed, or the failure when `unreachable`.
    int32_t seed = 4242;
    bool playerStarts = false;
    bool unreachable = false;
    bool held = false;

    std::shared_ptr<GameOpening> Open(const std::string& bot, bool starts) override {
        asked.push_back({bot, starts});
        waiting_.push_back(std::make_shared<GameOpening>());
        return waiting_.back();
    }
    void Poll() override {
        if (held) return;
        for (const auto& opening : waiting_) {
            if (unreachable) {
                opening->FailUnreachable("the game server could not be reached: refused");
            } else {
                opening->Open("00ff" + std::to_string(seed), seed, playerStarts);
            }
        }
        waiting_.clear();
    }

private:
    std::vector<std::shared_ptr<GameOpening>> waiting_;
};

class RoundJournalTest : public ::testing::Test {
protected:
    TableHarness t{{.roundEnd = true}};
    std::shared_ptr<GivenOpener> opener = std::make_shared<GivenOpener>();
    GameManager& manager = *t.table.gameManager;
    engine::LogCapture log;

    void SetUp() override {
        RoundJournal::InScene(t.scene)->opener = opener;
        t.coins->ledger = std::make_shared<InMemoryCoinLedger>(300);
    }
    void SignIn() {
        t.coins->SignIn("u1");
        t.Step(2);
    }
    // The faces of `hand` in card number order, as the match keeps a hand.
    static std::vector<CardFace> Faces(const Hand& hand) {
        rules::CardRow<RuleConstants::MAX_CARDS_ON_HAND + 1> row;
        for (const Card* card : hand.GetCardsFromZone()) row.InsertSorted(card->face());
        return {row.Cards().begin(), row.Cards().end()};
    }
};

TEST_F(RoundJournalTest, ASignedInPlayersGameIsDealtFromTheSeedAndSeatsOfTheGameTheServerOpened) {
    SignIn();
    opener->held = true;
    t.StartGame(7, /*playerStarts=*/true, Bid(4, GameType::Quick, CurrencyType::Chips, 100, 200, 0, 0));
    t.StepFor(1.0);
    // Nothing is dealt before the server has answered.
    ASSERT_EQ(opener->asked.size(), 1u);
    EXPECT_EQ(opener->asked[0].bot, "hard");
    EXPECT_TRUE(opener->asked[0].playerStarts);
    EXPECT_EQ(t.phase(), GamePhase::CardsDealing);
    EXPECT_TRUE(manager.openedGameId().empty());

    opener->held = false;
    ASSERT_TRUE(t.StepUntil([&] { return t.phase() == GamePhase::PassTakeDiscard; }, 10));
    EXPECT_EQ(manager.openedGameId(), "00ff4242");
    EXPECT_TRUE(log.Contains("Game 00ff4242 opened on the game server, seed 4242"));
    // The server said the bot starts: it is offered the upcard first.
    EXPECT_EQ(t.current(), t.bot());
    rules::MatchEvents events;
    const rules::Match dealt = rules::StartMatch({4242, false, GameType::Quick, 0, 0}, events);
    EXPECT_EQ(manager.match().setup.seed, 4242);
    ASSERT_TRUE(t.Settle());
    const auto human = dealt.hands[static_cast<size_t>(rules::Seat::Human)].Cards();
    EXPECT_EQ(Faces(*t.table.playerHand), std::vector<CardFace>(human.begin(), human.end()));
    EXPECT_EQ(RoundJournal::InScene(t.scene)->Describe()["gameId"], "00ff4242");
}

TEST_F(RoundJournalTest, AGuestsGameIsDealtAtOnceFromItsOwnSeedAndNamesNoGame) {
    t.StartGame(7);
    EXPECT_TRUE(opener->asked.empty());
    EXPECT_EQ(manager.match().setup.seed, 7);
    ASSERT_TRUE(t.StepUntil([&] { return t.phase() == GamePhase::PassTakeDiscard; }, 10));
    const Json round = RoundJournal::InScene(t.scene)->Describe();
    EXPECT_FALSE(round.contains("gameId"));
    EXPECT_EQ(round["seed"], 7);
}

TEST_F(RoundJournalTest, AGameTheServerCannotOpenDoesNotStartAndTheTableSaysSo) {
    SignIn();
    opener->unreachable = true;
    int notOpened = 0;
    int backToLobby = 0;
    int statistics = 0;
    manager.OnGameNotOpenedCB.Add([&](const std::string&) { ++notOpened; });
    manager.OnReturnToLobbyCB.Add([&] { ++backToLobby; });
    manager.OnSaveGameStatsCB.Add([&](float, int32_t) { ++statistics; });
    std::vector<std::string> shown;
    manager.showBanner = [&](const std::string& text, float) { shown.push_back(text); };

    t.StartGame(7);
    t.Step(2);

    EXPECT_EQ(t.phase(), GamePhase::GameEnded);
    EXPECT_EQ(notOpened, 1);
    EXPECT_EQ(shown, std::vector<std::string>{"NO CONNECTION TO THE GAME SERVER"});
    EXPECT_TRUE(log.Contains("The game could not be opened on the game server: the game server "
                             "could not be reached: refused"));
    EXPECT_TRUE(t.table.playerHand->GetCardsFromZone().empty()) << "nothing was dealt";
    EXPECT_EQ(backToLobby, 0);
    t.StepFor(GameManager::kNotOpenedBannerSeconds + 0.1);
    EXPECT_EQ(backToLobby, 1);
    // A game that never started counts in no statistics.
    EXPECT_EQ(statistics, 0);
}

TEST_F(RoundJournalTest, TheJournalHoldsBothSeatsMovesAndMarksTheTurnsPlayedForATimedOutHuman) {
    SignIn();
    opener->playerStarts = true;
    t.StartGame(7, /*playerStarts=*/true);
    // The human does nothing: every turn of its is played for it when its time runs out.
    ASSERT_TRUE(t.StepUntil([&] { return manager.playedMoves().size() >= 6; }, 200));
    const Json moves = RoundJournal::InScene(t.scene)->Describe()["moves"];
    ASSERT_EQ(moves.size(), manager.playedMoves().size());
    int timedOut = 0;
    int bot = 0;
    for (const Json& move : moves) {
        const bool human = move["seat"] == "human";
        bot += human ? 0 : 1;
        // Every human move here was played for it, and no bot move is marked.
        EXPECT_EQ(move.contains("timedOut"), human) << move.dump();
        timedOut += move.value("timedOut", false) ? 1 : 0;
        EXPECT_EQ(move.contains("card"), move["action"] == "discard") << move.dump();
    }
    EXPECT_GT(timedOut, 0);
    EXPECT_GT(bot, 0);
}

}  // namespace

// REPLAY THIS DEAL at the end of a guest's game: a new game dealt from the seed of the one that
// ended, with the same seat dealt first, so the same cards come to the same hands; a signed-in
// player, whose deals are the server's, is not offered it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "match/GameManager.h"
#include "scoring/RoundEndScreen.h"
#include "tests/support/TableHarness.h"

namespace {

using Codes = std::vector<std::string>;

const Codes kHumanBigGin = {"2H", "3H", "4H", "7S", "8S", "9S", "TS", "JS", "QD", "QC", "QH"};
const Codes kBotDeadwood30 = {"3C", "4C", "5C", "6C", "7C", "5H", "QS", "9D", "4S", "2D"};

// The cards as a deal left them: the order they were dealt from, both hands, the upcard, and
// the seat offered it first.
struct Deal {
    std::string order;
    std::string human;
    std::string bot;
    std::string upcard;
    bool humanOffered = false;
    bool operator==(const Deal&) const = default;
};

void PrintTo(const Deal& deal, std::ostream* os) {
    *os << "order " << deal.order << "\nhuman " << deal.human << "\nbot " << deal.bot << "\nupcard "
        << deal.upcard << (deal.humanOffered ? " to the human" : " to the bot");
}

// Read when the upcard is first offered, before any seat moves.
Deal DealOnTheTable(TableHarness& t) {
    EXPECT_TRUE(t.StepUntil([&] { return t.phase() == GamePhase::PassTakeDiscard; }, 10));
    Deal deal;
    for (auto it = t.moves.rbegin(); it != t.moves.rend(); ++it)
        if (it->action == MoveRecord::Action::Deal) {
            deal.order = TableHarness::Codes(it->order);
            break;
        }
    deal.human = TableHarness::Codes(t.PlayerCards());
    deal.bot = TableHarness::Codes(t.BotCards());
    deal.upcard = TableHarness::Codes({t.TopOfDiscard()});
    deal.humanOffered = t.HumanOnTurn();
    return deal;
}

// The game of `seed` is dealt, then ended by a big gin of the human's on cards given by hand.
Deal PlayToTheEnd(TableHarness& t, int32_t seed, bool humanStarts) {
    t.StartGame(seed, humanStarts);
    const Deal dealt = DealOnTheTable(t);
    t.GiveAfterTheDeal(kHumanBigGin, kBotDeadwood30);
    t.DeclareAs(Declare::BigGin);
    EXPECT_TRUE(t.PlayRoundEnd());
    EXPECT_TRUE(t.StepUntil([&] { return t.screen->playNextGame->activeInHierarchy(); }, 3));
    return dealt;
}

}  // namespace

TEST(RoundEndReplayTest, AGuestsReplayDealsTheSameCardsWithTheSameSeatFirst) {
    for (const bool humanStarts : {true, false}) {
        SCOPED_TRACE(humanStarts ? "the human starts" : "the bot starts");
        TableHarness t({.roundEnd = true});
        const Deal first = PlayToTheEnd(t, 2024, humanStarts);
        if (HasFatalFailure()) return;
        ASSERT_EQ(first.humanOffered, humanStarts);
        engine::GameObject* replay = t.screen->replayDealButton;
        ASSERT_NE(replay, nullptr);
        ASSERT_TRUE(replay->activeInHierarchy());

        ASSERT_TRUE(t.Tap(*replay));
        EXPECT_EQ(DealOnTheTable(t), first);
        EXPECT_EQ(t.table.gameManager->match().setup.seed, 2024);
        EXPECT_FALSE(t.screen->gameObject().activeInHierarchy());
    }
}

TEST(RoundEndReplayTest, OnlyTheReplayIsDealtAgainNotTheGamesAfterIt) {
    TableHarness t({.roundEnd = true});
    const Deal first = PlayToTheEnd(t, 99, true);
    if (HasFatalFailure()) return;
    t.screen->ReplayDeal();
    EXPECT_EQ(DealOnTheTable(t), first);
    // The game after the replay draws its own seed, as any new game does.
    t.table.gameManager->CloseThisGame();
    t.table.gameManager->StartNewGame(GameType::Quick, Bid(), GameData(t.scene.random()));
    EXPECT_NE(DealOnTheTable(t).order, first.order);
}

TEST(RoundEndReplayTest, ASignedInPlayerIsNotOfferedTheReplay) {
    TableHarness t({.roundEnd = true});
    t.cloud->SetSignedInUser({"u1", std::string("Ann"), std::nullopt, std::nullopt});
    PlayToTheEnd(t, 2024, true);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(t.screen->returnBackButton->activeInHierarchy());
    EXPECT_FALSE(t.screen->replayDealButton->activeInHierarchy());
}

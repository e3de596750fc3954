// What `gin-tool sim --check` asserts after every frame, shown to catch each kind of fault.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/RoundEndScreenBuilder.h"
#include "app/sim/SimTable.h"
#include "app/sim/TableInvariants.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "scoring/WinGameButton.h"
#include "scoring/DeadwoodArea.h"
#include "scoring/MeldArea.h"
#include "scoring/RoundEndScreen.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

// A missing violation gives false, so an expectation built on this fails both when nothing was
// found and when a different fault was named.
bool Mentions(const std::optional<std::string>& violation, const std::string& piece) {
    return violation && violation->find(piece) != std::string::npos;
}

}  // namespace

TEST(TableInvariantsTest, HoldThroughADealAndNameWhatIsBroken) {
    TableHarness table;
    EXPECT_EQ(FindTableViolation(table.table), std::nullopt) << "before the first game";
    table.StartGame(1);  // the human is dealt the run 4C 5C 6C
    // The check runs after every step, so it also sees the frames in which dealt cards are still
    // on their way, not just the finished table.
    while (table.phase() != GamePhase::PassTakeDiscard) {
        table.Step();
        const auto violation = FindTableViolation(table.table);
        // The message dereferences the optional only when the assertion fails, and then it holds a
        // value.
        ASSERT_EQ(violation, std::nullopt) << *violation;
    }
    // With all movement over, the table must still be without a violation, so whatever is found
    // below comes from the change made just before it.
    ASSERT_TRUE(table.Settle());
    ASSERT_EQ(FindTableViolation(table.table), std::nullopt);

    // One card is moved from parent to parent. It goes back to the hand at the end, and the
    // violation must then vanish, which shows that the check reads the present hierarchy and keeps
    // no memory of earlier faults.
    Card* card = table.PlayerCards().front();
    // In the air a hand may hold fewer cards.
    card->transform().SetParent(&table.table.cardHolder->transform());
    EXPECT_EQ(FindTableViolation(table.table), std::nullopt);
    // Landed in the stock, it leaves the hand short.
    card->transform().SetParent(&table.table.deck->transform());
    // One card has left a hand of ten, hence 9 in the message.
    EXPECT_TRUE(Mentions(FindTableViolation(table.table), "holds 9 cards"));
    // Outside every container.
    card->transform().SetParent(&table.table.gameArea->transform());
    EXPECT_TRUE(Mentions(FindTableViolation(table.table), "lies in \"GameArea\""));
    card->transform().SetParent(&table.table.playerHand->transform());
    EXPECT_EQ(FindTableViolation(table.table), std::nullopt);

    // A card of one hand listed in a meld of the other as well.
    const Hand& hand = *table.table.playerHand;
    // Guards the front() call below, which is undefined on an empty list. The run dealt by
    // StartGame(1) is what fills it.
    ASSERT_FALSE(hand.sequencesList.empty());
    Hand& other = *table.table.opponentHand;
    // This is a copy, so the search in the opponent's hand works on its own vector while the
    // player's meld goes on listing the same cards.
    std::vector<Card*> cards = hand.sequencesList.front()->cardsInSequence();
    other.FindSequencesByValueFirst(cards);
    EXPECT_TRUE(Mentions(FindTableViolation(table.table), "is in two melds"));
}

TEST(TableInvariantsTest, TheRoundEndScreenMayHoldTheCardsButNothingElse) {
    TableHarness table;
    SimTable sim;
    sim.table = table.table;
    engine::Transform* canvas = table.table.gameArea->transform().parent();
    sim.root = canvas->root();
    sim.roundEnd = RoundEndScreenBuilder::Build(table.scene, canvas);
    const PlayerCardsArea& human = sim.roundEnd.screen->playerCardsAreas[0];
    table.PlayHumanSmartly();
    table.StartGame(5);
    std::optional<std::string> violation;
    bool cardsInRows = false;
    ASSERT_TRUE(table.StepUntil(
        [&] {
            violation = FindTableViolation(sim);
            // Stays true once either row has held a card, whatever the rows hold by the time the
            // loop ends.
            cardsInRows = cardsInRows || !human.meldArea->GetMyCards().empty() ||
                          !human.deadwoodArea->GetMyCards().empty();
            // Stopping at the first violation keeps its text for the assertion below. StepUntil
            // succeeds in that case too, so its result alone does not prove a good run.
            return violation.has_value() || table.phase() == GamePhase::GameEnded;
        },
        600));
    ASSERT_EQ(violation, std::nullopt) << *violation;
    ASSERT_TRUE(cardsInRows) << "the round end never laid the hand out";
    // The table alone does not know the rows.
    EXPECT_TRUE(Mentions(FindTableViolation(table.table), "lies in"));

    // The two rows are joined because one of them may be empty, for instance when every card shown
    // is deadwood.
    std::vector<Card*> shown = human.meldArea->GetMyCards();
    const std::vector<Card*> deadwood = human.deadwoodArea->GetMyCards();
    shown.insert(shown.end(), deadwood.begin(), deadwood.end());
    ASSERT_FALSE(shown.empty());
    // The wider check accepts the round-end rows but not the bare game area, so a card that strays
    // from a row is still reported.
    shown.front()->transform().SetParent(&table.table.gameArea->transform());
    EXPECT_TRUE(Mentions(FindTableViolation(sim), "lies in \"GameArea\""));
}

// The traces a move accepted on a table that had moved on leaves: PASS or the knock button
// offered while the player takes the upcard, a hand out of step with the phase, a move that
// lands for the seat whose turn has gone.
TEST(TableInvariantsTest, AMoveOutOfTurnShowsAsABrokenInvariant) {
    TableHarness table;
    const MoveTurnWatch turns(table.table);
    table.StartAndDeal(1, true);
    ASSERT_TRUE(table.Settle());
    ASSERT_EQ(FindTableViolation(table.table), std::nullopt) << "PASS offered to the player";

    ASSERT_TRUE(table.Tap(table.table.discardPile->gameObject()));
    table.table.passButton->SetActive(true);
    EXPECT_TRUE(Mentions(FindTableViolation(table.table), "PASS shows in phase PassTakeDiscard"));
    table.table.passButton->SetActive(false);
    table.table.knockButton->gameObject().SetActive(true);
    EXPECT_TRUE(Mentions(FindTableViolation(table.table),
                         "the knock button shows in phase PassTakeDiscard with the player on "
                         "turn, in a move"));
    table.table.knockButton->gameObject().SetActive(false);
    ASSERT_TRUE(table.Settle());
    ASSERT_EQ(table.phase(), GamePhase::Discard);
    ASSERT_EQ(FindTableViolation(table.table), std::nullopt);

    // On turn to discard, the player's hand must hold 11; the bot's 10.
    Card* card = table.PlayerCards().front();
    card->transform().SetParent(&table.table.deck->transform());
    EXPECT_TRUE(
        Mentions(FindTableViolation(table.table), "holds 10 cards with none in flight, on turn"));
    card->transform().SetParent(&table.table.playerHand->transform());
    EXPECT_EQ(FindTableViolation(table.table), std::nullopt);
    Card* stockTop = table.StockCards().back();
    stockTop->transform().SetParent(&table.table.opponentHand->transform());
    EXPECT_TRUE(Mentions(FindTableViolation(table.table),
                         "holds 11 cards with none in flight, not on turn"));
    stockTop->transform().SetParent(&table.table.deck->transform());
    EXPECT_EQ(FindTableViolation(table.table), std::nullopt);

    EXPECT_EQ(turns.violation(), std::nullopt);
    table.table.gameManager->OnMoveCB.Invoke(
        MoveRecord{table.bot(), MoveRecord::Action::Discard, card, {}});
    ASSERT_TRUE(turns.violation().has_value());
    EXPECT_EQ(*turns.violation(), "discard of the bot took effect with the player on turn");
}

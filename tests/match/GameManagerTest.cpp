/*
 * Plays whole rounds of a two-seat card game on a simulated table and checks the GameManager from
 * the first deal to the closing of the game. The harness owns the scene and its clock: taps and
 * manager calls start moves, stepping the clock lets cards fly and the bot think, and the move
 * records show what happened. Since moves take time, tests read the number of records first, act,
 * then step until a new one appears. Expected times are bracketed by one check just before and one
 * just after. The later fixture starts from a human who has taken the upcard and must discard,
 * which is where a round can be ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Text.h"
#include "match/Deck.h"
#include "match/DeckOrder.h"
#include "match/GameManager.h"
#include "match/MoveRecord.h"
#include "players/Player.h"
#include "table/Card.h"
#include "table/Hand.h"
#include "table/ResettableRegistry.h"
#include "tests/support/TableHarness.h"

namespace {

using engine::LogCapture;
using Action = MoveRecord::Action;

// The presses here share this one default event, so nothing in these tests depends on where the
// finger was.
const engine::PointerEventData kTouch{};

class GameManagerTest : public ::testing::Test {
protected:
    TableHarness table;
    // Bound through `table`, so it must stay declared after it: members are initialised in order
    // of declaration.
    GameManager& manager = *table.table.gameManager;

    // Calls the pile's handler directly, so the press arrives even when the pile is not on offer,
    // and it is up to the game to ignore it.
    void TapStock() { table.table.deck->OnPointerDown(kTouch); }
    void TapPile() { table.table.discardPile->OnPointerDown(kTouch); }

    // Waits for the seat on turn to finish its move; the move records tell which it was.
    bool WaitForMove(size_t movesBefore, float limit = 6.0f) {
        // The count must be read before the action that causes the move, or a move recorded at
        // once would be missed. The default limit of 6 s leaves room for the bot's slowest answer
        // of about 4 s plus the flight of a card.
        return table.StepUntil([&] { return table.moves.size() > movesBefore; }, limit);
    }
    bool WaitForPhase(GamePhase phase, float limit = 6.0f) {
        return table.StepUntil([&] { return table.phase() == phase; }, limit);
    }

    // A card the human may discard now.
    Card* DiscardableCard() {
        // Returns the first allowed card in the order of the hand, not the highest one, and null
        // when none may go.
        for (Card* card : table.table.playerHand->GetCardsFromZone())
            if (manager.IsValidCardToDiscard(card)) return card;
        return nullptr;
    }

    // Plays the human's discard and waits until it has landed.
    Card* HumanDiscards() {
        Card* card = DiscardableCard();
        EXPECT_NE(card, nullptr);
        // Read before the discard, because the wait ends on the first record beyond this count.
        const size_t before = table.moves.size();
        manager.TryDiscardCard(card);
        EXPECT_TRUE(WaitForMove(before, 1.0f));
        return card;
    }

    // Starts games from `seed` on until the bot, offered the upcard in a game where it is
    // `playerList[botIndex]`, makes the wanted answer; true when one did. The human passes
    // first when it is offered first.
    bool ReachBotUpcardAnswer(bool humanStarts, Action wanted) {
        // What the bot answers depends on the cards dealt, so up to forty games are tried, with
        // seeds 1000, 2000 and so on to 40000. On success the table is left right after the bot's
        // answer, and the calling test plays on from there.
        for (int32_t seed = 1; seed <= 40; ++seed) {
            // Drops the records of the games tried before, so that afterwards the list holds only
            // the game that was found, starting with its deal.
            table.moves.clear();
            table.StartAndDeal(seed * 1000, humanStarts);
            if (humanStarts) manager.OnPass();
            // With the human first, its pass must have handed the offer to the bot. If the turn is
            // elsewhere the search stops, as another seed would not help.
            if (manager.currentPlayer() != table.bot()) return false;
            const size_t before = table.moves.size();
            if (!WaitForMove(before)) return false;
            if (table.moves.back().action == wanted) return true;
        }
        return false;
    }
};

TEST_F(GameManagerTest, ANewControllerHasNoGameAndRefusesToDealOne) {
    EXPECT_EQ(GameManager::InScene(manager.scene()), &manager);
    EXPECT_EQ(table.phase(), GamePhase::GameEnded);
    EXPECT_FALSE(table.table.passButton->activeSelf());
    // The stock shows from the first deal.
    EXPECT_FALSE(table.table.deck->gameObject().activeSelf());
    EXPECT_EQ(manager.GetBidID(), -1);
    EXPECT_EQ(manager.GetWinPrize(), 0);
    EXPECT_EQ(manager.GetGameCurrencyType(), CurrencyType::Chips);

    LogCapture log;
    // Two ways into a round are tried, the direct call and the deck's report that the deal is
    // over. Each must be refused with its own log line, hence the count of 2.
    manager.StartNewMatch();
    table.table.deck->OnCardDealtCB.Invoke();
    EXPECT_EQ(log.Count("Game already ended"), 2);
    EXPECT_EQ(table.phase(), GamePhase::GameEnded);
    EXPECT_TRUE(manager.playerList.empty());
}

TEST_F(GameManagerTest, EachRoundIsDealtFromTheSeedAdvancedByOneStep) {
    // Copied before the game starts, because shuffling rearranges the pool itself. The comparison
    // below shows that each round is shuffled from this order and not from the result of the round
    // before.
    const std::vector<Card*> canonical = DeckOrder::CanonicalOrder(table.table.deck->cardsPool);
    manager.StartNewGame(GameType::Quick,
                         Bid(5, GameType::Quick, CurrencyType::Gold, 100, 180, 0, 1),
                         TableHarness::Data(123456));
    EXPECT_EQ(manager.GetBidID(), 5);
    EXPECT_EQ(manager.GetWinPrize(), 180);
    EXPECT_EQ(manager.GetGameCurrencyType(), CurrencyType::Gold);
    for (int32_t round = 1; round <= 3; ++round) {
        // StartNewGame has already dealt round 1, so only rounds 2 and 3 need a call.
        if (round > 1) manager.StartNewMatch();
        // Rounds 1, 2 and 3 use the seeds 223456, 323456 and 423456: the given seed itself is not
        // dealt from.
        const int32_t seed = 123456 + round * 100000;
        EXPECT_EQ(manager.gameData()->gameRandomSeed, seed);
        EXPECT_EQ(table.table.deck->cardsPool, DeckOrder::ShuffleFromSeed(seed, canonical))
            << round;
        ASSERT_FALSE(table.moves.empty());
        EXPECT_EQ(table.moves.back().action, Action::Deal);
        EXPECT_EQ(table.moves.back().order, table.table.deck->cardsPool);
        // Lets the deal run out before the next round begins; it ends between 3.4 s and 3.5 s
        // after the start.
        table.StepFor(3.5);
    }
}

TEST_F(GameManagerTest, AGivenFirstSeedDealsTheNextGameOnceThenSeedsAreDrawnAgain) {
    manager.nextGameSeed = 2147483647;  // wraps when advanced, as every seed may
    manager.StartNewGame(GameType::Quick, Bid(), TableHarness::Data(42));
    // The sum is taken on unsigned values because signed overflow is undefined. 2147483647 +
    // 100000 wraps to -2147383649, and the seed 42 in the data is passed over for this game.
    EXPECT_EQ(manager.gameData()->gameRandomSeed, static_cast<int32_t>(2147483647u + 100000u));
    EXPECT_FALSE(manager.nextGameSeed.has_value());
    // The given seed has been used up, so this game starts from the data's own 42 and deals from
    // 100042.
    manager.StartNewGame(GameType::Quick, Bid(), TableHarness::Data(42));
    EXPECT_EQ(manager.gameData()->gameRandomSeed, 42 + 100000);
}

TEST_F(GameManagerTest, TheDealEndsWithTheUpcardOfferedToTheFirstSeat) {
    for (const bool humanStarts : {true, false}) {
        // Only starts the game and leaves the deal running, which lets the test look at the pool
        // before its cards have moved. The second pass of the loop starts its game on top of the
        // first.
        table.StartGame(5000, humanStarts);
        ASSERT_EQ(manager.playerList.size(), 2u);
        Player* first = manager.playerList[0].get();
        EXPECT_EQ(first, humanStarts ? table.human() : table.bot());
        EXPECT_EQ(table.bot()->name(), "Robo");
        // The bot's first card comes off the bottom of the stock when it starts.
        Card* firstDealt = table.table.deck->cardsPool[0];
        // The two steps bracket the end of the deal: still dealing at 3.4 s, upcard on offer at
        // 3.5 s.
        table.StepFor(3.4);
        EXPECT_EQ(table.phase(), GamePhase::CardsDealing);
        table.StepFor(0.1);
        EXPECT_EQ(table.phase(), GamePhase::PassTakeDiscard);
        EXPECT_EQ(manager.currentPlayer(), first);
        // The cast gives both arms of the conditional one type. The address taken is that of the
        // transform, not of the hand, since the arrow binds tighter than the ampersand.
        EXPECT_EQ(
            firstDealt->transform().parent(),
            &(humanStarts ? static_cast<Hand*>(table.table.playerHand) : table.table.opponentHand)
                 ->transform());
        EXPECT_EQ(table.table.passButton->activeSelf(), humanStarts);
        EXPECT_EQ(manager.IsPassOrTakePhase(), humanStarts);
    }
}

TEST_F(GameManagerTest, BothPassThenTheFirstSeatMustDrawFromTheStock) {
    // The second pass brings the turn back to the human, this time with the stock as the only
    // choice.
    ASSERT_TRUE(ReachBotUpcardAnswer(true, Action::Pass)) << "no seed made the bot pass";
    EXPECT_EQ(table.Actions(), (std::vector<Action>{Action::Deal, Action::Pass, Action::Pass}));
    EXPECT_EQ(table.moves[1].seat, table.human());
    EXPECT_EQ(table.moves[2].seat, table.bot());
    EXPECT_EQ(table.phase(), GamePhase::TakeStockPile);
    EXPECT_TRUE(table.HumanOnTurn());

    TapPile();  // the discard pile is not offered now
    // Longer than both the half-second lock and a card's flight, so a wrongly accepted tap would
    // show as an eleventh card, and the next tap cannot be refused because of this one.
    table.StepFor(0.6);
    EXPECT_EQ(table.table.playerHand->GetCardsFromZone().size(), 10u);
    const size_t stockBefore = table.StockCards().size();
    TapStock();
    table.StepFor(0.2);
    TapStock();  // within the half-second lock: ignored
    // By now 0.7 s have passed since the first tap and 0.5 s since the second. Had the second
    // drawn a card too, it would have landed and the hand would hold 12.
    table.StepFor(0.5);
    EXPECT_EQ(table.table.playerHand->GetCardsFromZone().size(), 11u);
    EXPECT_EQ(table.StockCards().size(), stockBefore - 1);
    EXPECT_EQ(table.phase(), GamePhase::Discard);
    EXPECT_EQ(table.moves.back().action, Action::TakeStock);
    EXPECT_TRUE(table.HumanOnTurn());
}

TEST_F(GameManagerTest, TheBotAnswersTheUpcardBetweenOneAndAHalfAndFourSeconds) {
    double offered = -1;
    // Notes the moment the deal ends, from which the bot's thinking time is measured.
    table.table.deck->OnCardDealtCB.Add([&] { offered = table.now(); });
    table.StartGame(31000, false);
    ASSERT_TRUE(WaitForPhase(GamePhase::PassTakeDiscard, 4.0f));
    ASSERT_EQ(manager.currentPlayer(), table.bot());
    TapStock();  // not the human's turn
    TapPile();
    EXPECT_EQ(table.table.playerHand->GetCardsFromZone().size(), 10u);
    // The next record must be the bot's own; a move caused by the taps above would show up here
    // under the human's seat.
    ASSERT_TRUE(WaitForMove(table.moves.size()));
    const MoveRecord& answer = table.moves.back();
    EXPECT_EQ(answer.seat, table.bot());
    // A take is recorded one frame after its card has landed, 0.3 s after it started; each
    // wait ends on the first frame at or after its time.
    const double flight = answer.action == Action::TakeDiscard ? 0.3 + TableHarness::kFrame : 0;
    // The flight is taken off so that both answers are measured by when the bot decided. A take
    // recorded 2.8 s after the offer counts as a decision at about 2.5 s. The upper bound allows
    // two frames of lateness, and 1e-4 absorbs rounding.
    EXPECT_GE(table.now() - flight - offered, 1.5 - 1e-4);
    EXPECT_LE(table.now() - flight - offered, 4.0 + 2 * TableHarness::kFrame + 1e-4);
}

TEST_F(GameManagerTest, TakingTheUpcardSkipsTheStockDrawAndThenTheOtherSeatDrawsFreely) {
    table.StartAndDeal(2000);
    TapStock();  // the stock is not offered with the upcard
    table.StepFor(0.1);
    // The stock after a deal: 52 cards less ten for each hand and one upcard.
    EXPECT_EQ(table.StockCards().size(), 31u);
    // Kept by pointer, because the card leaves the pile with the tap below and has to be found
    // again in the hand.
    Card* upcard = table.DiscardCards().back();
    LogCapture log;
    TapPile();
    table.StepFor(0.5);
    EXPECT_EQ(upcard->transform().parent(), &table.table.playerHand->transform());
    EXPECT_EQ(table.phase(), GamePhase::Discard);
    EXPECT_TRUE(table.HumanOnTurn());
    EXPECT_TRUE(log.Contains("Następna tura: Discard"));
    EXPECT_EQ(table.Actions().back(), Action::TakeDiscard);
    // The card just taken from the pile may not go back in the same turn.
    EXPECT_FALSE(manager.IsValidCardToDiscard(upcard));

    Card* discarded = HumanDiscards();
    EXPECT_EQ(table.DiscardCards().back(), discarded);
    EXPECT_EQ(table.moves.back().action, Action::Discard);
    EXPECT_EQ(table.moves.back().card, discarded);
    // Once the upcard has been taken, the forced draw from the stock drops out and the other seat
    // goes straight to a free draw.
    EXPECT_EQ(table.phase(), GamePhase::TakeCard);
    EXPECT_EQ(manager.currentPlayer(), table.bot());
    EXPECT_EQ(table.table.banner->myText->text, "NEXT");
    EXPECT_TRUE(table.table.banner->isOpen);
}

TEST_F(GameManagerTest, TheSecondSeatTakesTheUpcardAfterTheFirstPassed) {
    ASSERT_TRUE(ReachBotUpcardAnswer(false, Action::Pass)) << "no seed made the bot pass";
    // One pass only moves the offer to the other seat; the phase changes to the stock draw after
    // both have passed.
    EXPECT_EQ(table.phase(), GamePhase::PassTakeDiscard);
    EXPECT_TRUE(table.HumanOnTurn());
    EXPECT_TRUE(table.table.passButton->activeSelf());
    TapPile();
    table.StepFor(0.5);
    EXPECT_EQ(table.phase(), GamePhase::Discard);
    EXPECT_FALSE(table.table.passButton->activeSelf());
    HumanDiscards();
    // The turn goes back to the first seat, which draws from either pile.
    EXPECT_EQ(table.phase(), GamePhase::TakeCard);
    EXPECT_EQ(manager.currentPlayer(), manager.playerList[0].get());
    EXPECT_EQ(manager.currentPlayer(), table.bot());
}

TEST_F(GameManagerTest, AHumanWhoseTimeRunsOutHasTheTurnPlayedForIt) {
    ASSERT_TRUE(ReachBotUpcardAnswer(true, Action::Pass)) << "no seed made the bot pass";
    ASSERT_EQ(table.phase(), GamePhase::TakeStockPile);
    const size_t before = table.moves.size();
    // The human does nothing for 19.5 s and nothing may be played for it yet.
    table.StepFor(19.5);
    EXPECT_EQ(table.moves.size(), before);
    // Waits for two records, as a turn played for the human consists of a draw and a discard. Both
    // carry the human's seat, and the turn then passes on as usual.
    ASSERT_TRUE(table.StepUntil([&] { return table.moves.size() >= before + 2; }, 3.0f));
    EXPECT_EQ(table.moves[before].action, Action::TakeStock);
    EXPECT_EQ(table.moves[before + 1].action, Action::Discard);
    EXPECT_EQ(table.moves[before + 1].seat, table.human());
    EXPECT_EQ(manager.currentPlayer(), table.bot());
    EXPECT_EQ(table.phase(), GamePhase::TakeCard);
}

class GameManagerRoundEndTest : public GameManagerTest {
protected:
    int screensOpened = 0;
    int finished = 0;

    void SetUp() override {
        // Both counters are hooked up before the game starts, so they count from its very
        // beginning.
        manager.OnShowEndRoundScreenCB.Add([this] { ++screensOpened; });
        manager.OnGameFinishedCB.Add([this] { ++finished; }, {this, "count"});
        // The human takes the upcard and is left to discard.
        table.StartAndDeal(8000);
        TapPile();
        table.StepFor(0.5);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on from a
        // wrong phase.
        ASSERT_EQ(table.phase(), GamePhase::Discard);
    }

    // The rules let a hand end the round only as far as its deadwood allows.
    static constexpr const char* kKnockFor1 = "2H 3H 4H 5S 5C 5D 7D 8D 9D KC AS";
    // Hearts 2 to 5, three sixes and diamonds 9 to J are melds. Only the king is left over, so
    // discarding it leaves no deadwood.
    static constexpr const char* kGin = "2H 3H 4H 5H 6S 6C 6D 9D TD JD KS";
    // The queen extends the diamond run to 9-T-J-Q, so all eleven cards are melded and none has to
    // be discarded.
    static constexpr const char* kBigGin = "2H 3H 4H 5H 6S 6C 6D 9D TD JD QD";
    void HumanHolds(const char* hand) { table.SwapInto(*table.table.playerHand, hand); }
};

TEST_F(GameManagerRoundEndTest, AKnockDiscardsTheHighestFreeCardAndOpensTheScreenWhenItLands) {
    HumanHolds(kKnockFor1);
    Card* biggest = table.human()->GetBiggestCardFromHand();
    ASSERT_NE(biggest, nullptr);
    // Worked out before the knock, while the king is still in the hand. With the usual values the
    // king and ace make 11, and taking off the king's 10 leaves 1.
    const int32_t deadwoodAfter =
        table.table.playerHand->GetDeadwoodScore() - biggest->GetCardPointsValue();
    manager.OnKnock();
    EXPECT_EQ(table.phase(), GamePhase::RoundEnded);
    EXPECT_EQ(manager.winType(), WinType::Knock);
    EXPECT_EQ(manager.GetWinnerOfMatch(), table.human());
    // The phase and the winner change at once, but the screen waits until the discarded card has
    // landed.
    EXPECT_EQ(screensOpened, 0);
    LogCapture log;
    manager.OnKnock();  // the round ends once
    EXPECT_TRUE(log.Contains("OnKnock"));

    table.StepFor(0.5);
    EXPECT_EQ(table.DiscardCards().back(), biggest);
    EXPECT_EQ(screensOpened, 1);
    EXPECT_GE(finished, 1);
    EXPECT_EQ(manager.deadwoodValues, std::vector<int32_t>{deadwoodAfter});
    EXPECT_EQ(table.moves.back().action, Action::Knock);
    EXPECT_EQ(table.moves.back().card, biggest);
    table.human()->FinishMove();  // a later move of the seat ends nothing more
    // Longer than the three-second delay used for gin, so a second opening of the screen would
    // have happened by now.
    table.StepFor(4.0);
    EXPECT_EQ(screensOpened, 1);
    EXPECT_EQ(manager.deadwoodValues.size(), 1u);
}

TEST_F(GameManagerRoundEndTest, GinShowsItsNameAndOpensTheScreenThreeSecondsAfterTheDiscard) {
    HumanHolds(kGin);
    manager.OnGin();
    table.StepFor(0.5);
    EXPECT_EQ(table.moves.back().action, Action::Gin);
    EXPECT_EQ(table.table.banner->myText->text, "GIN");
    EXPECT_EQ(screensOpened, 0);
    // The discard flies for 0.3 s and the screen follows 3 s later, at about 3.3 s. These steps
    // look at 3.2 s and 3.4 s.
    table.StepFor(2.7);
    EXPECT_EQ(screensOpened, 0);
    table.StepFor(0.2);
    EXPECT_EQ(screensOpened, 1);
}

TEST_F(GameManagerRoundEndTest, BigGinEndsTheRoundAtOnceWithoutADiscard) {
    HumanHolds(kBigGin);
    const size_t onPile = table.DiscardCards().size();
    manager.OnBigGin();
    EXPECT_EQ(table.phase(), GamePhase::RoundEnded);
    EXPECT_EQ(table.moves.back().action, Action::BigGin);
    EXPECT_EQ(table.moves.back().card, nullptr);
    EXPECT_EQ(manager.deadwoodValues.size(), 1u);
    EXPECT_EQ(table.table.banner->myText->text, "BIGGIN");
    // No card has to land here, so the three seconds run from the call itself: closed at 2.9 s,
    // open at 3.1 s.
    table.StepFor(2.9);
    EXPECT_EQ(screensOpened, 0);
    table.StepFor(0.2);
    EXPECT_EQ(screensOpened, 1);
    EXPECT_EQ(table.DiscardCards().size(), onPile);
}

TEST_F(GameManagerRoundEndTest, TheNextRoundIsDealtWhileThePhaseStaysRoundEnded) {
    HumanHolds(kBigGin);
    manager.OnBigGin();
    manager.StartNewMatch();
    // The phase does not show that a new deal is running: it stays RoundEnded until the upcard is
    // offered, where the first round of a game reports CardsDealing.
    EXPECT_EQ(table.phase(), GamePhase::RoundEnded);
    table.StepFor(3.4);
    EXPECT_EQ(table.phase(), GamePhase::RoundEnded);
    table.StepFor(0.1);
    EXPECT_EQ(table.phase(), GamePhase::PassTakeDiscard);
    EXPECT_EQ(table.table.playerHand->GetCardsFromZone().size(), 10u);
    EXPECT_EQ(table.StockCards().size(), 31u);
}

class CountingResettable : public IResettable {
public:
    int resets = 0;
    void ResetState() override { ++resets; }
    // Left empty because the tests hand the object to the manager themselves, which lets them
    // choose when and how often it is registered.
    void RegisterResetable() override {}
};

TEST_F(GameManagerTest, EveryRoundResetsTheTableButARedrawLeavesTheCardsAlone) {
    CountingResettable counter;
    const size_t tableEntries = manager.resettables().size();  // the table's cards, hands, ...
    // Registering twice adds one entry and null adds none, so the list grows by exactly one.
    manager.RegisterResettable(&counter);
    manager.RegisterResettable(&counter);
    manager.RegisterResettable(nullptr);
    ASSERT_EQ(manager.resettables().size(), tableEntries + 1);
    table.StartAndDeal(4000);
    EXPECT_EQ(counter.resets, 1);
    Card* upcard = table.DiscardCards().back();
    // Marks the card so that the test can tell whether a reset has reached it: the new round must
    // clear the mark, the redraw below must keep it.
    upcard->DisableColorCard();
    manager.StartNewMatch();
    EXPECT_EQ(counter.resets, 2);
    EXPECT_FALSE(upcard->cardIsDisabled);
    EXPECT_TRUE(upcard->isReversed());
    table.StepFor(3.5);

    // Looked up again, since the new round may have turned up another card.
    upcard = table.DiscardCards().back();
    upcard->DisableColorCard();
    manager.PerformCardsRedraw(true, true);
    EXPECT_EQ(counter.resets, 3);
    EXPECT_TRUE(upcard->cardIsDisabled);  // cards are not reset by a redraw
    // The counter is a local and dies before the fixture's table, so it has to leave the registry
    // while it still exists.
    ResettableRegistry::Unregister(&counter);
}

TEST_F(GameManagerTest, TheRoundResetCoversEveryRegistrantHoweverMany) {
    // Sized once and not grown afterwards, as the registry holds pointers to the elements and a
    // reallocation would leave them dangling.
    std::vector<CountingResettable> late(10);
    for (CountingResettable& entry : late) manager.RegisterResettable(&entry);
    // Checks the premise of the test: without enough registrants it would pass without showing
    // anything.
    ASSERT_GT(manager.resettables().size(), 56u);
    table.StartAndDeal(4000);
    for (const CountingResettable& entry : late) EXPECT_EQ(entry.resets, 1);
    for (const CountingResettable& entry : late) ResettableRegistry::Unregister(&entry);
}

// Near 7.7 million a 32-bit float moves in steps of 0.5, so a pause of 0.6 s added to such a time
// would be rounded visibly. The redraw must still take the 3.6 s it takes on a fresh table.
TEST_F(GameManagerTest, ARedrawDealsAfterTheSamePauseOnATableThatHasRunForMonths) {
    // About three months of game time, and not on a whole second.
    table.scene.clock().Advance(7.7e6f);
    table.StepFor(0.3);
    table.StartAndDeal(3000);
    table.moves.clear();
    manager.CollectCards(true);
    const double asked = table.now();
    manager.PerformCardsRedraw(true, false);
    ASSERT_TRUE(table.StepUntil([&] { return !table.moves.empty(); }, 5.0f));
    EXPECT_EQ(table.moves.back().action, Action::Deal);
    EXPECT_NEAR(table.now() - asked, 3.6, 2 * TableHarness::kFrame);
}

TEST_F(GameManagerTest, ARedrawDealsTheHumanTenNewCardsFromTheNextSeed) {
    table.StartAndDeal(3000);
    const std::vector<Card*> botCards = table.table.opponentHand->GetCardsFromZone();
    // Removes the record of the first deal, so the next record to appear is that of the redraw.
    table.moves.clear();
    manager.CollectCards(true);
    const double asked = table.now();
    manager.PerformCardsRedraw(true, false);
    // The start seed 3000 has been advanced twice, by 100000 for the first deal and by 100000 for
    // the redraw.
    EXPECT_EQ(manager.gameData()->gameRandomSeed, 203000);
    // The human's cards take 3 s to go back; the new deal starts 0.6 s after that.
    ASSERT_TRUE(table.StepUntil([&] { return !table.moves.empty(); }, 5.0f));
    EXPECT_EQ(table.moves.back().action, Action::Deal);
    EXPECT_NEAR(table.now() - asked, 3.6, 2 * TableHarness::kFrame);
    const std::vector<Card*> order = table.moves.back().order;
    ASSERT_EQ(order.size(), 42u);  // the stock, the upcard and the human's ten
    LogCapture log;
    table.StepFor(3.5);
    EXPECT_EQ(log.Count("Następna tura: PassTakeDiscard"), 1);  // the upcard is offered again

    std::vector<Card*> dealt = table.table.playerHand->GetCardsFromZone();
    ASSERT_EQ(table.DiscardCards().size(), 1u);
    std::vector<Card*> all = dealt;
    all.push_back(table.DiscardCards().back());
    for (Card* card : table.StockCards()) all.push_back(card);
    EXPECT_EQ(order, DeckOrder::ShuffleFromSeed(203000, all));
    // The ten cards are compared as sets, because their order within the hand does not matter
    // here.
    EXPECT_EQ(std::set<Card*>(dealt.begin(), dealt.end()),
              std::set<Card*>(order.begin(), order.begin() + 10));
    // The order is dealt from the front: entries 0 to 9 go to the human, entry 10 becomes the
    // upcard and entries 11 to 41 stay as the stock of 31.
    EXPECT_EQ(table.DiscardCards(), std::vector<Card*>{order[10]});
    EXPECT_EQ(table.StockCards(), std::vector<Card*>(order.begin() + 11, order.end()));
    EXPECT_EQ(table.table.opponentHand->GetCardsFromZone().size(), botCards.size());
    EXPECT_TRUE(table.HumanOnTurn());
}

TEST_F(GameManagerTest, TheAverageDeadwoodIsTheMeanOfTheRoundsOrTheHandBeforeAny) {
    table.StartAndDeal(600);
    // No round has been scored yet, so there is nothing to average and the deadwood of the current
    // hand stands in.
    EXPECT_FLOAT_EQ(manager.GetLastGameAverageDeadwood(),
                    static_cast<float>(table.table.playerHand->GetDeadwoodScore()));
    manager.deadwoodValues = {5, 12};
    // (5 + 12) / 2 is 8.5, which a whole-number division would cut to 8.
    EXPECT_FLOAT_EQ(manager.GetLastGameAverageDeadwood(), 8.5f);
}

TEST_F(GameManagerTest, LeavingAsksFirstAndThenClosesTheGameOnce) {
    std::vector<float> stats;
    int lobby = 0;
    manager.OnSaveGameStatsCB.Add([&](float deadwood, int32_t) { stats.push_back(deadwood); });
    manager.OnReturnToLobbyCB.Add([&] { ++lobby; });
    table.StartAndDeal(700);
    manager.OnLeaveGame();
    EXPECT_TRUE(table.table.decisionPopup->isOpen);
    ASSERT_NE(table.table.decisionPopup->_txt, nullptr);
    EXPECT_EQ(table.table.decisionPopup->_txt->text,
              "Leave the current game? This will count as a loss.");
    // Asking changes nothing yet: the game goes on until the question is answered with yes.
    EXPECT_EQ(table.phase(), GamePhase::PassTakeDiscard);
    table.table.decisionPopup->OnYes();
    EXPECT_EQ(table.phase(), GamePhase::GameEnded);
    EXPECT_EQ(lobby, 1);
    EXPECT_EQ(stats.size(), 1u);
    EXPECT_FALSE(table.table.deck->gameObject().activeSelf());
    LogCapture log;
    manager.CloseThisGame();
    EXPECT_TRUE(log.Contains("Game already ended"));
    // A second close is only logged, so the statistics are not saved twice for one game.
    EXPECT_EQ(stats.size(), 1u);
}

TEST_F(GameManagerTest, AMoveLandingAfterTheGameClosedDoesNotReviveIt) {
    table.StartAndDeal(900);
    TapPile();  // the upcard is in flight
    manager.CloseThisGame();
    // Outlasts the 0.3 s flight, so whatever the landing card triggers has happened before the
    // phase is checked.
    table.StepFor(1.0);
    EXPECT_EQ(table.phase(), GamePhase::GameEnded);
    // A new game starts cleanly from here.
    table.StartAndDeal(901);
    EXPECT_EQ(table.phase(), GamePhase::PassTakeDiscard);
    // Ten cards in each hand and one on the pile show that the card caught in flight did not stay
    // behind as an extra.
    EXPECT_EQ(table.table.playerHand->GetCardsFromZone().size(), 10u);
    EXPECT_EQ(table.table.opponentHand->GetCardsFromZone().size(), 10u);
    EXPECT_EQ(table.DiscardCards().size(), 1u);
}

}  // namespace

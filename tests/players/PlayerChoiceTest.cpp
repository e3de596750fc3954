// The seats' card choices on hands of real cards, without a table: the discard rule, the
// random discards and their fallback, the card a knock discards, and the medium bot's
// judgement of pile cards and of its own waste cards.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "players/BotMedium.h"
#include "players/Player.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"
#include "tests/table/HandTestScene.h"

namespace {

// Enough draws that every eligible card should turn up: if nine cards are equally likely, one of
// them is missed in all 300 draws with a chance of about (8/9)^300, under 1e-15.
constexpr int kDraws = 300;

// Every code `draw` returns over kDraws calls.
std::set<std::string> CodesDrawn(const std::function<Card*()>& draw) {
    // Repeats collapse in the set, so comparing it for equality checks two things at once: each
    // allowed card can be drawn, and no other card is.
    std::set<std::string> codes;
    for (int i = 0; i < kDraws; ++i) {
        Card* card = draw();
        // A null draw is kept as "none", so an unexpected empty choice shows up as a set mismatch
        // instead of a crash.
        codes.insert(card != nullptr ? CardCode::Format(*card) : "none");
    }
    return codes;
}

Card* Find(Hand* hand, const std::string& code) {
    for (Card* card : hand->GetCardsFromZone())
        if (CardCode::Format(*card) == code) return card;
    // ADD_FAILURE marks the test as failed without stopping it, so the null still goes back to the
    // caller.
    ADD_FAILURE() << code << " is not in the hand";
    return nullptr;
}

class PlayerChoiceTest : public ::testing::Test {
protected:
    HandTestScene table;
    engine::LogCapture log;

    // A hand with its melds found, bound to `seat`.
    Hand* Deal(Player& seat, const std::string& codes) {
        Hand* hand = table.MakeHand(codes);
        // The search has to run before the seat is asked for a card, because which cards count as
        // free depends on the melds found here.
        hand->AutomaticFindSequences();
        seat.AssignHand(hand);
        return hand;
    }
    // `code` of the hand is the card just drawn, from the discard pile or from the stock.
    static void Took(Player& seat, Hand* hand, const std::string& code, bool fromStock) {
        // The refusal needs both values: the card must be the one on action and the flag must be
        // false. Changing either one makes the card discardable.
        seat.SetCardOnAction(Find(hand, code));
        seat.lastCardIsTakenFromDeck = fromStock;
    }
};

TEST_F(PlayerChoiceTest, CardTakenFromDiscardPileIsRefusedAndStockCardIsNot) {
    Player seat(nullptr);
    Hand* hand = Deal(seat, "2C 5D 9H KS 7C JD");

    Took(seat, hand, "JD", /*fromStock=*/false);
    EXPECT_FALSE(seat.IsValidCardToDiscard(Find(hand, "JD")));
    EXPECT_TRUE(seat.IsValidCardToDiscard(Find(hand, "KS")));
    EXPECT_EQ(CodesDrawn([&] { return seat.GetRandomNotSequencedCard(); }),
              (std::set<std::string>{"2C", "5D", "9H", "KS", "7C"}));
    // Only the absence of JD is checked here; the draw from the whole hand must apply the refusal
    // by itself, without help from the free-card filter.
    EXPECT_EQ(CodesDrawn([&] { return seat.GetRandomCardFromHand(); }).count("JD"), 0u);

    Took(seat, hand, "JD", /*fromStock=*/true);
    EXPECT_TRUE(seat.IsValidCardToDiscard(Find(hand, "JD")));
    EXPECT_EQ(CodesDrawn([&] { return seat.GetRandomNotSequencedCard(); }).count("JD"), 1u);
}

TEST_F(PlayerChoiceTest, OnlyFreeCardTakenFromDiscardPileFallsBackToWholeHand) {
    Player seat(nullptr);
    Hand* hand = Deal(seat, "7H 8H 9H 2C 2D 2S 4S 5S 6S JD");
    Took(seat, hand, "JD", /*fromStock=*/false);

    // Guards the setup: 7H 8H 9H, the three twos and 4S 5S 6S must leave JD alone outside the
    // melds, otherwise the fallback would not be reached.
    ASSERT_EQ(HandTestScene::Codes(hand->GetNotSequencedCards()), "JD");
    const std::set<std::string> drawn =
        CodesDrawn([&] { return seat.GetRandomNotSequencedCard(); });
    // Breaking a meld is accepted here, since the one free card may not go; JD stays excluded from
    // the fallback too.
    EXPECT_EQ(drawn, (std::set<std::string>{"7H", "8H", "9H", "2C", "2D", "2S", "4S", "5S", "6S"}));
}

TEST_F(PlayerChoiceTest, HandOfOnlyTheRefusedCardOffersNothing) {
    Player seat(nullptr);
    Hand* hand = Deal(seat, "JD");
    Took(seat, hand, "JD", /*fromStock=*/false);
    // The fallback has nothing left either, so callers of both draws must be ready for null.
    EXPECT_EQ(seat.GetRandomCardFromHand(), nullptr);
    EXPECT_EQ(seat.GetRandomNotSequencedCard(), nullptr);
}

TEST_F(PlayerChoiceTest, LastFreeCardCheckFailsOnlyForOneRefusedCard) {
    Player seat(nullptr);
    Hand* hand = Deal(seat, "JD 3C");
    Took(seat, hand, "JD", /*fromStock=*/false);
    Card* jd = Find(hand, "JD");
    Card* c3 = Find(hand, "3C");
    // The hand stays the same through all four calls and only the list passed in changes the
    // answer. An empty list passes, and JD fails only when it is the sole entry.
    EXPECT_TRUE(seat.CheckIfItIsNotLastNotSequencedButDrawFromDiscardPileCard({}));
    EXPECT_FALSE(seat.CheckIfItIsNotLastNotSequencedButDrawFromDiscardPileCard({jd}));
    EXPECT_TRUE(seat.CheckIfItIsNotLastNotSequencedButDrawFromDiscardPileCard({c3}));
    EXPECT_TRUE(seat.CheckIfItIsNotLastNotSequencedButDrawFromDiscardPileCard({jd, c3}));
}

TEST_F(PlayerChoiceTest, BiggestCardIsFirstFreeKingInHandOrderEvenWhenJustTaken) {
    Player seat(nullptr);
    Hand* hand = Deal(seat, "3C KH QD KS 7H 8H 9H");
    EXPECT_EQ(CardCode::Format(*seat.GetBiggestCardFromHand()), "KH");

    // The knock's discard skips the rule that refuses the card just taken.
    Took(seat, hand, "KH", /*fromStock=*/false);
    EXPECT_EQ(CardCode::Format(*seat.GetBiggestCardFromHand()), "KH");

    // With both melds covering all six cards there is no free card, and the answer is null: unlike
    // the random draw, this choice does not fall back to melded cards.
    Player allMelded(nullptr);
    Deal(allMelded, "7H 8H 9H 2C 2D 2S");
    EXPECT_EQ(allMelded.GetBiggestCardFromHand(), nullptr);
}

// --- Medium bot --------------------------------------------------------------------------------

struct WorthCase {
    // Becomes the suffix of the generated test's name, so it must be unique within the suite and
    // hold only letters, digits or underscores.
    const char* name;
    const char* hand;
    const char* upcard;
    bool worth;
};

class BotMediumWorthTest : public PlayerChoiceTest,
                           public ::testing::WithParamInterface<WorthCase> {};

TEST_P(BotMediumWorthTest, JudgesPileCardAndLeavesNoTrace) {
    const WorthCase& c = GetParam();
    BotMedium bot(nullptr);
    Hand* hand = Deal(bot, c.hand);
    // The card is made apart from the hand, so any link to a meld found on it afterwards was left
    // behind by the judging.
    Card* upcard = table.MakeCards(c.upcard).front();
    const std::string orderBefore = HandTestScene::Order(*hand);
    const int32_t meldedBefore = hand->GetSequencesScore();

    // Starts below any meld score in these cases, so the lower bound checked after the call fails
    // if the bot never writes the result.
    int32_t possibleScore = -1;
    EXPECT_EQ(bot.IsItWorthCardForMe(upcard, possibleScore), c.worth);

    EXPECT_GE(possibleScore, meldedBefore);
    EXPECT_EQ(upcard->inSequence(), nullptr);
    EXPECT_EQ(hand->GetSequencesScore(), meldedBefore);
    EXPECT_EQ(HandTestScene::Order(*hand), orderBefore);
}

// In order: 7H joins 5H 6H; 9S matches 9C; 6S follows 5S; 7H has only 5H near it, with 6H lacking;
// 4D matches only 4C, which 4C 5C 6C already uses.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotMediumWorthTest,
    ::testing::Values(
        WorthCase{"SevenCompletesRun", "5H 6H 2C 9D KS 4S JC 3D 8C QH", "7H", true},
        WorthCase{"NineMakesPossibleSet", "9C 2D 5H JS KD 4C 7S QH 3S 8D", "9S", true},
        WorthCase{"NextInSuitIsPossibleRun", "5S 2D 9C JH KD 4C 7H QH 3H TD", "6S", true},
        WorthCase{"GapOfTwoIsNotAPair", "5H 2D 9C JS KD 4C 2S QH 3S TD", "7H", false},
        WorthCase{"PairsOnlyWithMeldedCard", "4C 5C 6C 9D KS 2H JD 8S QH TS", "4D", false}),
    [](const ::testing::TestParamInfo<WorthCase>& info) { return info.param.name; });

TEST_F(PlayerChoiceTest, MediumJudgingWithHandOutOfPlayLeavesNoMeldWithThePileCard) {
    BotMedium bot(nullptr);
    // Built without Deal, so no meld search runs before the judging and the score of 0 checked at
    // the end is also the starting state.
    Hand* hand = table.MakeHand("5H 6H 2C 9D KS 4S JC 3D 8C QH", /*started=*/false);
    bot.AssignHand(hand);
    Card* seven = table.MakeCards("7H").front();
    int32_t possibleScore = 0;
    EXPECT_TRUE(bot.IsItWorthCardForMe(seven, possibleScore));
    EXPECT_EQ(seven->inSequence(), nullptr);
    EXPECT_EQ(hand->GetSequencesScore(), 0);
}

TEST_F(PlayerChoiceTest, MediumPossibleScoreIsBetterSearchWithTheCard) {
    BotMedium bot(nullptr);
    Deal(bot, "5H 6H 2C 9D KS 4S JC 3D 8C QH");
    Card* seven = table.MakeCards("7H").front();
    int32_t possibleScore = 0;
    bot.IsItWorthCardForMe(seven, possibleScore);
    // The only meld possible with 7H added is 5H 6H 7H, so the expected 18 is that run's points
    // alone.
    EXPECT_EQ(possibleScore, 5 + 6 + 7);
}

TEST_F(PlayerChoiceTest, MediumNeverWastesEitherCardOfAFreePair) {
    BotMedium bot(nullptr);
    Deal(bot, "7H 8H 9H 2C 2D 2S KS QS 4C 8D");
    // KS and QS count as a pair because they are neighbours in one suit. 8D stays wasteable
    // although 8H is in the hand, since 8H is tied up in the run 7H 8H 9H.
    EXPECT_EQ(CodesDrawn([&] { return bot.GetWasteCardToDiscard(); }),
              (std::set<std::string>{"4C", "8D"}));
}

TEST_F(PlayerChoiceTest, MediumWastesAnyFreeCardWhenAllArePaired) {
    BotMedium bot(nullptr);
    Deal(bot, "7H 8H 9H 2C 2D 2S KS QS 4C 4D");
    // KS QS and 4C 4D leave no unpaired card, so the choice widens to all four free cards but
    // still spares the two melds.
    EXPECT_EQ(CodesDrawn([&] { return bot.GetWasteCardToDiscard(); }),
              (std::set<std::string>{"KS", "QS", "4C", "4D"}));
    EXPECT_TRUE(log.Contains("BotMedium"));
}

TEST_F(PlayerChoiceTest, MediumNeverWastesTheCardJustTakenFromDiscardPile) {
    struct Case {
        const char* hand;
        const char* taken;
        // The exact set of cards the draws must produce, not just an upper limit.
        std::set<std::string> allowed;
    };
    const Case cases[] = {
        // The taken card is one of two unpaired cards.
        {"7H 8H 9H 2C 2D 2S KS QS 4C 8D", "8D", {"4C"}},
        // The taken card is the only unpaired one: any other free card.
        {"7H 8H 9H 2C 2D 2S KS QS 4C 4D JC", "JC", {"KS", "QS", "4C", "4D"}},
        // The taken card is the only free card: any other card of the hand.
        {"7H 8H 9H 2C 2D 2S 4S 5S 6S JD",
         "JD",
         {"7H", "8H", "9H", "2C", "2D", "2S", "4S", "5S", "6S"}},
    };
    for (const Case& c : cases) {
        // A new bot for each case keeps the card on action and the draw flag of one case out of
        // the next; the table is shared by all three.
        BotMedium bot(nullptr);
        Hand* hand = Deal(bot, c.hand);
        Took(bot, hand, c.taken, /*fromStock=*/false);
        EXPECT_EQ(CodesDrawn([&] { return bot.GetWasteCardToDiscard(); }), c.allowed) << c.hand;
    }
}

}  // namespace

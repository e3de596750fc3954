// A seat's cards on hands of real cards, without a table: the discard rule, the card a chosen
// move names, the card a knock discards, and the view of the seat read from its cards.

#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "players/Player.h"
#include "players/TableSeatView.h"
#include "rules/CardFace.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"
#include "tests/table/HandTestScene.h"

namespace {

Card* Find(Hand* hand, const std::string& code) {
    for (Card* card : hand->GetCardsFromZone())
        if (CardCode::Format(*card) == code) return card;
    // ADD_FAILURE marks the test as failed without stopping it, so the null still goes back to the
    // caller.
    ADD_FAILURE() << code << " is not in the hand";
    return nullptr;
}

std::string Codes(std::span<const CardFace> faces) {
    std::string out;
    for (const CardFace& face : faces) out += (out.empty() ? "" : " ") + rules::FaceCode(face);
    return out;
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

    Took(seat, hand, "JD", /*fromStock=*/true);
    EXPECT_TRUE(seat.IsValidCardToDiscard(Find(hand, "JD")));
}

TEST_F(PlayerChoiceTest, AChosenMovesCardIsFoundByItsFace) {
    Player seat(nullptr);
    Hand* hand = Deal(seat, "2C 5D 9H KS");
    EXPECT_EQ(seat.CardWithFace(Find(hand, "9H")->face()), Find(hand, "9H"));
    EXPECT_EQ(seat.CardWithFace(*rules::ParseFaceCode("AS")), nullptr);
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

TEST_F(PlayerChoiceTest, TheViewReadFromTheCardsIsTheHandInCardNumberOrderAndTheCardJustTaken) {
    Player seat(nullptr);
    Hand* hand = Deal(seat, "KS 2C 9H 5D");
    Hand* other = table.MakeHand("QH 3D");
    Took(seat, hand, "9H", /*fromStock=*/false);

    const TableSeatView discarding(seat, GamePhase::Discard, other, nullptr, nullptr, true);
    const rules::SeatView& view = discarding.view();
    EXPECT_EQ(Codes(view.hand), "2C 5D 9H KS");
    ASSERT_TRUE(view.justTaken.has_value());
    EXPECT_EQ(rules::FaceCode(*view.justTaken), "9H");
    ASSERT_TRUE(view.opponentHand.has_value());
    EXPECT_EQ(Codes(*view.opponentHand), "3D QH");
    EXPECT_FALSE(view.discardTop.has_value());
    EXPECT_TRUE(discarding.SameCardsAs(view));

    // From the stock nothing is held back; without open information the other hand is not
    // shown.
    Took(seat, hand, "9H", /*fromStock=*/true);
    const TableSeatView fromStock(seat, GamePhase::Discard, other, nullptr, nullptr, false);
    EXPECT_FALSE(fromStock.view().justTaken.has_value());
    EXPECT_FALSE(fromStock.view().opponentHand.has_value());
    EXPECT_FALSE(fromStock.SameCardsAs(view));
}

}  // namespace

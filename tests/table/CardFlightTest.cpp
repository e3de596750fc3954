// Flights: a card given a destination flies there under the card holder, lands in the
// destination container as its last child at the end of its time with the face the container
// wants, and runs its finish callbacks one frame later; the flight operations of
// CardsExtensions; sending a zone's cards back to the stock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "table/Card.h"
#include "table/CardDestination.h"
#include "table/CardsExtensions.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

enum class Container { PlayerHand, BotHand, Stock, DiscardPile, Plain };

// One row of the table: the container, the face the card sets off with, the face it must show
// after landing and a label for failure messages. The final face follows from the container, not
// from the start: the two stock rows end face down, one from each face.
struct FlightCase {
    Container container;
    bool startsReversed;
    bool endsReversed;
    const char* name;
};

// Builds the landing place inside the given harness and returns its object. The two hands are
// filled with 2C and 3D first, so a card arriving there has others to join. Plain is a bare object
// with no component added, a destination that is neither hand, stock nor pile.
engine::GameObject* MakeContainer(TableHarness& table, Container kind) {
    switch (kind) {
        case Container::PlayerHand:
            return &table.Hold(*table.table.playerHand, "2C 3D").gameObject();
        case Container::BotHand:
            return &table.Hold(*table.table.opponentHand, "2C 3D").gameObject();
        case Container::Stock: {
            engine::GameObject& stock = table.table.deck->gameObject();
            stock.SetActive(true);  // it hides until a deal shows it
            return &stock;
        }
        case Container::DiscardPile:
            return &table.table.discardPile->gameObject();
        case Container::Plain:
            return table.scene.CreateGameObject("RoundEndRow");
    }
    // Reached only for a value outside the enumeration, as the cases above cover its five members.
    return nullptr;
}

TEST(CardFlightTest, LandsLastInItsContainerWithTheFaceTheContainerWants) {
    const FlightCase cases[] = {
        {Container::PlayerHand, true, false, "face down into the human's hand"},
        {Container::BotHand, false, true, "face up into the bot's hand"},
        {Container::Stock, false, true, "face up onto the stock"},
        {Container::Stock, true, true, "face down onto the stock"},
        {Container::DiscardPile, true, false, "face down onto the discard pile"},
        {Container::Plain, false, false, "face up anywhere else"},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh table per row, so that the cards, the clock and the callbacks of one flight
        // can't affect the next.
        TableHarness table;
        engine::GameObject* container = MakeContainer(table, c.container);
        engine::GameObject* source = table.scene.CreateGameObject("Source");
        Card* card = table.TakeCards("QH", &source->transform())[0];
        card->SetIsReversed(c.startsReversed);
        int finished = 0;
        card->RegisterAction([&] { ++finished; }, {&finished, "Count"});
        // Children fill the indices 0 to n - 1, so the count before the flight is the index a card
        // appended last must have.
        const int childrenBefore = container->transform().childCount();
        const engine::Vector3 to{900, 500, 0};

        CardsExtensions::DealCard(card, CardDestination(container, to, 10.0f));
        EXPECT_EQ(card->transform().parent(), &table.table.cardHolder->transform());
        const double start = table.scene.clock().time();
        // Turning a card over shows as a y angle during the flight. The flag falls on the first
        // frame with such an angle and is later compared with whether the face had to change: the
        // human's hand row goes from face down to face up, so it must fall; the stock row that
        // starts face down must keep it.
        bool turnedInThePlaneOnly = true;
        // The one-second limit ends the loop for a card that never lands; the parent check after
        // it then fails the test instead of leaving it hanging.
        while (card->transform().parent() == &table.table.cardHolder->transform() &&
               table.scene.clock().time() < start + 1) {
            if (std::fabs(card->transform().localEulerAngles().y) > 0.001f)
                turnedInThePlaneOnly = false;
            table.Step();
        }
        // The landing frame: the first at or after the flight's 0.3 s.
        const double landed = table.scene.clock().time() - start;
        // The small allowance covers rounding in the summed frame times. The upper bound is one
        // frame, so a landing that comes a whole frame late fails.
        EXPECT_GE(landed, 0.3 - 1e-6);
        EXPECT_LT(landed, 0.3 + TableHarness::kFrame);
        ASSERT_EQ(card->transform().parent(), &container->transform());
        if (c.container != Container::PlayerHand) {
            // The human's hand sorts an arriving card into its place.
            EXPECT_EQ(card->transform().GetSiblingIndex(), childrenBefore);
        }
        EXPECT_EQ(card->isReversed(), c.endsReversed);
        EXPECT_EQ(turnedInThePlaneOnly, c.startsReversed == c.endsReversed);
        EXPECT_EQ(card->previousParent(), container);
        if (c.container == Container::Plain || c.container == Container::DiscardPile) {
            EXPECT_NEAR(card->transform().position().x, to.x, 0.01f);
            EXPECT_NEAR(card->transform().position().y, to.y, 0.01f);
            EXPECT_NEAR(TableHarness::Signed(card->transform().eulerAngles().z), 10.0f, 0.01f);
        }
        // A face-up card takes touches again; a face-down one stays transparent to them.
        EXPECT_EQ(card->canvasGroup->blocksRaycasts, !c.endsReversed);
        // Zero on the landing frame, one after a further step and still one once all has settled:
        // the callback runs after the card has its new parent, and a single time.
        EXPECT_EQ(finished, 0);
        table.Step();
        EXPECT_EQ(finished, 1);
        ASSERT_TRUE(table.Settle());
        EXPECT_EQ(finished, 1);
    }
}

TEST(CardFlightTest, TakeCardSendsTheTopCardToTheHandsNextSlot) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D 9S");
    engine::GameObject* pile = table.scene.CreateGameObject("Pile");
    const std::vector<Card*> cards = table.TakeCards("KH 7S", &pile->transform());
    // TakeCards leaves KH at index 0 and 7S at index 1. Moving index 0 to the end puts KH on top,
    // and the object added next sits above it without a Card, so the search has to pass over the
    // last child to find cards[0].
    pile->transform().GetChild(0)->SetAsLastSibling();           // KH on top
    table.scene.CreateGameObject("NoCard", &pile->transform());  // topmost child, not a card
    EXPECT_EQ(CardsExtensions::GetFirstAvailableCard(pile->transform()), cards[0]);

    float angle = 0;
    // Read before the card is taken, since the next free slot may differ once the hand has gained
    // it. The call also writes the tilt for that slot into angle, and both must turn up in the
    // card's destination.
    const engine::Vector3 slot = hand->GetNextAvailablePosition(angle);
    EXPECT_EQ(CardsExtensions::TakeCard(pile->transform(), hand), cards[0]);
    EXPECT_EQ(cards[0]->cardDestination.parentToReturnTo, &hand->gameObject());
    EXPECT_NEAR(cards[0]->cardDestination.position.x, slot.x, 0.01f);
    EXPECT_FLOAT_EQ(cards[0]->cardDestination.cardRotationZAngle, angle);
    EXPECT_EQ(cards[0]->transform().parent(), &table.table.cardHolder->transform());
    // Having a destination is not yet being in the hand: until the flight ends the card's parent
    // is the card holder, so the lookup by id waits for the table to settle.
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(hand->GetCardFromHand(cards[0]->cardID()), cards[0]);

    // An object with no children has nothing to give: TakeCard answers null and logs once. The
    // count is read before GetFirstAvailableCard is asked about the same object.
    engine::GameObject* empty = table.scene.CreateGameObject("Empty");
    engine::LogCapture log;
    EXPECT_EQ(CardsExtensions::TakeCard(empty->transform(), hand), nullptr);
    EXPECT_EQ(log.Count("There is no Card to take"), 1);
    EXPECT_EQ(CardsExtensions::GetFirstAvailableCard(empty->transform()), nullptr);
}

TEST(CardFlightTest, ReturnCardsToDeckSendsOneCardEveryFifthOfASecond) {
    TableHarness table;
    Deck* deck = table.table.deck;
    deck->gameObject().SetActive(true);  // it hides until a deal shows it
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D 9S");
    // A copy of the hand's list, so the three cards can still be followed after the hand has
    // emptied.
    const std::vector<Card*> cards = hand->GetCardsFromZone();
    const size_t stockCards = deck->GetCardsFromDeck().size();

    hand->ReturnCardsToDeck();
    const auto inFlight = [&] {
        int count = 0;
        for (const Card* card : cards)
            if (card->transform().parent() == &table.table.cardHolder->transform()) ++count;
        return count;
    };
    table.Step();
    EXPECT_EQ(inFlight(), 1);
    // Cards leave at about 0, 0.2 and 0.4 s and fly for 0.3 s, so the flights overlap: at 0.2 s
    // the first two are in the air, and at 0.4 s the second and third, the first having landed at
    // 0.3 s.
    table.StepFor(0.2);
    EXPECT_EQ(inFlight(), 2);
    table.StepFor(0.2);
    EXPECT_EQ(inFlight(), 2);  // the first has landed, the last has left
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(deck->GetCardsFromDeck().size(), stockCards + 3);
    for (const Card* card : cards) EXPECT_TRUE(card->isReversed());
    EXPECT_TRUE(hand->GetCardsFromZone().empty());

    hand->ReturnCardsToDeck();  // an empty zone sends nothing
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(deck->GetCardsFromDeck().size(), stockCards + 3);
}

}  // namespace

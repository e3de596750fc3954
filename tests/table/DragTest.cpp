// Dragging a card: the empty slot follows the finger (never between two melded cards), the
// card lands in the slot it was released over, the tilt stays within 18 degrees, a drag can be
// ended from outside, and a drop on the discard pile is taken only in the human's discard turn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "table/Card.h"
#include "table/CardsExtensions.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

// The child of the hand that is no card (the drag's empty slot), or -1.
int PlaceholderIndex(const Hand& hand) {
    const auto& children = hand.transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        if (DropZone::CardOf(children[i]->gameObject()) == nullptr) return static_cast<int>(i);
    return -1;
}

bool IsMelded(const engine::Transform* child) {
    const Card* card = DropZone::CardOf(child->gameObject());
    return card != nullptr && card->inSequence() != nullptr;
}

TEST(CardDragTest, TheCardLandsInTheSlotItWasReleasedOverTheFirstIncluded) {
    const struct {
        const char* card;
        float slots;  // where the card's centre is held, in card spacings of the free fan
        const char* order;
    } cases[] = {
        {"7C", -1.0f, "7C 2C 5D 9S KH 3H JD 4S 8H QC"},
        {"2C", 12.5f, "5D 9S KH 3H 7C JD 4S 8H QC 2C"},
        // Held 0.3 of the way from 3H (slot 4) to 7C: the card comes between them.
        {"QC", 4.3f, "2C 5D 9S KH 3H QC 7C JD 4S 8H"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        TableHarness table;
        Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D 9S KH 3H 7C JD 4S 8H QC");
        Card* card = table.PlayerCard(c.card);
        const engine::Vector3 origin = hand->transform().position();
        const float x = TableLayout::kPlayerHandWidth / 10 * c.slots + 40;
        ASSERT_TRUE(table.DragCardAndHold(*card, origin + engine::Vector3{x, 100, 0}, 20));

        // Lifted: under the card holder, following the finger, the hand locked, a slot open.
        EXPECT_EQ(card->transform().parent(), &table.table.cardHolder->transform());
        EXPECT_TRUE(card->isOnDrag);
        EXPECT_TRUE(hand->isLocked());
        EXPECT_FALSE(card->canvasGroup->blocksRaycasts);
        EXPECT_GE(PlaceholderIndex(*hand), 0);
        EXPECT_EQ(hand->transform().childCount(), 10);

        table.Release();
        ASSERT_TRUE(table.Settle());
        EXPECT_EQ(TableHarness::Order(*hand), c.order);
        EXPECT_EQ(PlaceholderIndex(*hand), -1);
        EXPECT_FALSE(hand->isLocked());
        EXPECT_TRUE(card->canvasGroup->blocksRaycasts);
        EXPECT_FALSE(card->isOnDrag);
        EXPECT_NEAR(card->transform().localPosition().z, 0.0f, 0.001f);
    }
}

TEST(CardDragTest, TheSlotNeverOpensBetweenTwoMeldedCards) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D KS QD JC 3S 4D 7H 8H 9H");
    ASSERT_EQ(hand->GetSequencedCards().size(), 3u);
    Card* card = table.PlayerCard("2C");
    const engine::Vector3 origin = hand->transform().position();
    const std::optional<engine::Vector2> from = table.touch.TouchPointOf(card->gameObject());
    ASSERT_TRUE(from);

    table.scene.events().PointerDown(*from);
    table.Step();
    std::vector<int> slots;
    const engine::Vector2 to{origin.x + 1300, from->y};
    for (int i = 1; i <= 60; ++i) {
        table.scene.events().PointerMove(*from + (to - *from) * (static_cast<float>(i) / 60));
        table.Step();
        const int slot = PlaceholderIndex(*hand);
        ASSERT_GE(slot, 0);
        const auto& children = hand->transform().children();
        if (slot > 0 && slot + 1 < static_cast<int>(children.size())) {
            EXPECT_FALSE(IsMelded(children[static_cast<size_t>(slot - 1)]) &&
                         IsMelded(children[static_cast<size_t>(slot + 1)]))
                << "slot " << slot << " after move " << i;
        }
        if (slots.empty() || slots.back() != slot) slots.push_back(slot);
    }
    // It went through every free place, then jumped over the block to the end.
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 9}));
    table.scene.events().PointerUp(to);
    table.Step();
    ASSERT_TRUE(table.Settle());
    // Back in the hand, which gathers its meld at the right again.
    EXPECT_EQ(TableHarness::Order(*hand), "5D KS QD JC 3S 4D 2C 7H 8H 9H");
}

TEST(CardDragTest, TheTiltStaysWithinEighteenDegreesAndLevelsWhenTheFingerStops) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D 9S KH 3H");
    Card* card = hand->GetCardsFromZone()[2];
    const std::optional<engine::Vector2> from = table.touch.TouchPointOf(card->gameObject());
    ASSERT_TRUE(from);
    table.scene.events().PointerDown(*from);
    table.Step();
    float steepest = 0;
    // Fast strokes, each over 15 frames.
    const engine::Vector2 strokes[] = {{900, 900}, {100, 100}, {1800, 200}, {300, 1000}};
    engine::Vector2 finger = *from;
    for (const engine::Vector2 point : strokes) {
        for (int frame = 1; frame <= 15; ++frame) {
            table.scene.events().PointerMove(finger + (point - finger) * (frame / 15.0f));
            table.Step();
            const engine::Vector3 tilt = card->transform().localEulerAngles();
            EXPECT_LE(std::fabs(TableHarness::Signed(tilt.x)), 18.0f + 1e-3f);
            EXPECT_LE(std::fabs(TableHarness::Signed(tilt.y)), 18.0f + 1e-3f);
            steepest = std::max(steepest, std::fabs(TableHarness::Signed(tilt.x)));
        }
        finger = point;
    }
    EXPECT_GT(steepest, 10.0f);  // the fast moves did tilt it
    // Each frame a still finger takes the tilt the same share of the way back to level.
    table.StepFor(1.5);
    const engine::Vector3 still = card->transform().localEulerAngles();
    EXPECT_NEAR(TableHarness::Signed(still.x), 0.0f, 0.01f);
    EXPECT_NEAR(TableHarness::Signed(still.y), 0.0f, 0.01f);
    table.scene.events().PointerUp({300, 1000});
    table.Step();
}

TEST(CardDragTest, StopCardsDraggingSendsTheCardBackAndTheLateReleaseDoesNothing) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D 9S KH 3H");
    Card* card = table.PlayerCard("9S");
    const engine::Vector3 origin = hand->transform().position();
    ASSERT_TRUE(table.DragAndHold(*card, engine::Vector3{origin.x - 150, origin.y + 100, 0}));
    ASSERT_TRUE(card->isOnDrag);

    CardsExtensions::StopCardsDragging(table.scene);
    EXPECT_FALSE(card->isOnDrag);
    EXPECT_EQ(PlaceholderIndex(*hand), -1);
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(TableHarness::Order(*hand), "9S 2C 5D KH 3H");
    EXPECT_FALSE(hand->isLocked());

    table.Release();
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(TableHarness::Order(*hand), "9S 2C 5D KH 3H");
    EXPECT_EQ(card->transform().parent(), &hand->transform());
}

TEST(CardDragTest, ACardOutsideAHandCannotBeLifted) {
    TableHarness table;
    engine::GameObject* row = table.scene.CreateGameObject("Row");
    Card* card = table.TakeCards("QH", &row->transform())[0];
    card->SetIsReversed(false);
    card->UnlockCard(true);
    card->transform().SetPosition({500, 500, 0});
    ASSERT_TRUE(table.DragAndHold(*card, engine::Vector3{800, 700, 0}));
    EXPECT_FALSE(card->isOnDrag);
    EXPECT_EQ(card->transform().parent(), &row->transform());
    EXPECT_NEAR(card->transform().position().x, 500, 0.01f);
    table.Release();
}

// The drop gate on the full table: the discard pile takes a dragged card only in the human's
// discard turn; otherwise the card goes back into the hand like a reorder.

enum class Moment { UpcardOffer, BotsTurn, HumanDraws, HumanDiscards, DragStoppedFirst };

void Reach(TableHarness& table, Moment moment) {
    // Seed 3 with the human first: the human passes, the bot takes the upcard and discards,
    // and the human's first turn starts with a free choice of pile.
    table.StartAndDeal(3, true);
    ASSERT_TRUE(table.Settle());
    if (moment == Moment::UpcardOffer) return;
    ASSERT_TRUE(table.Tap(*table.table.passButton));
    if (moment == Moment::BotsTurn) {
        ASSERT_TRUE(table.StepUntil([&] { return !table.HumanOnTurn(); }, 2));
        return;
    }
    ASSERT_TRUE(table.StepUntil(
        [&] { return table.HumanOnTurn() && table.phase() == GamePhase::TakeCard; }, 15));
    ASSERT_TRUE(table.Settle());
    if (moment == Moment::HumanDraws) return;
    ASSERT_TRUE(table.Tap(table.table.deck->gameObject()));
    ASSERT_TRUE(table.Settle());
    table.StepFor(0.5);
    ASSERT_EQ(table.phase(), GamePhase::Discard);
}

TEST(CardDropGateTest, TheDiscardPileTakesADropOnlyInTheHumansDiscardTurn) {
    const struct {
        Moment moment;
        bool taken;
        const char* name;
    } cases[] = {
        {Moment::UpcardOffer, false, "during the upcard offer"},
        {Moment::BotsTurn, false, "in the bot's turn"},
        {Moment::HumanDraws, false, "before the human has drawn"},
        {Moment::HumanDiscards, true, "in the human's discard turn"},
        {Moment::DragStoppedFirst, false, "after the drag was stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableHarness table;
        Reach(table, c.moment);
        const size_t held = table.PlayerCards().size();
        Card* top = table.TopOfDiscard();
        Card* card = table.HighestAllowedDiscard();
        ASSERT_NE(card, nullptr);
        const engine::Vector3 pile = table.table.discardPile->transform().position();
        if (c.moment == Moment::DragStoppedFirst) {
            ASSERT_TRUE(table.DragAndHold(*card, pile));
            CardsExtensions::StopCardsDragging(table.scene);
            table.Release();
        } else {
            ASSERT_TRUE(table.Drag(*card, pile));
        }
        ASSERT_TRUE(table.Settle());
        if (c.taken) {
            EXPECT_EQ(table.TopOfDiscard(), card);
            EXPECT_EQ(table.PlayerCards().size(), held - 1);
        } else {
            EXPECT_EQ(table.TopOfDiscard(), top);
            EXPECT_EQ(table.PlayerCards().size(), held);
            EXPECT_EQ(card->transform().parent(), &table.table.playerHand->transform());
            EXPECT_FALSE(card->isReversed());
        }
    }
}

}  // namespace

// Reordering the hand by dragging a card within it: the empty slot follows the finger but
// never opens inside a meld, and the card lands in the slot it was released over.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "match/GameManager.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

// Seed 1 deals the human 4C 5C 6C among its cards: a run that the hand gathers at its right.
constexpr int32_t kSeedWithAMeld = 1;

const Card* CardAt(const Hand& hand, int index) {
    if (index < 0 || index >= hand.transform().childCount()) return nullptr;
    return hand.transform().GetChild(index)->gameObject().GetComponent<Card>();
}

// The index of the child that is no card (the drag's empty slot), or -1.
int PlaceholderIndex(const Hand& hand) {
    for (int i = 0; i < hand.transform().childCount(); ++i)
        if (CardAt(hand, i) == nullptr) return i;
    return -1;
}

std::vector<Card*> Unmatched(const Hand& hand) {
    std::vector<Card*> free;
    for (Card* card : hand.GetCardsFromZone())
        if (card->inSequence() == nullptr) free.push_back(card);
    return free;
}

}  // namespace

TEST(TableReorderTest, TheSlotSkipsMeldsAndTheCardLandsWhereItWasReleased) {
    TableHarness table;
    table.StartAndDeal(kSeedWithAMeld, true);
    ASSERT_TRUE(table.Settle());
    const Hand& hand = *table.table.playerHand;
    ASSERT_FALSE(hand.sequencesList.empty());

    Card* dragged = hand.GetCardsFromZone().front();
    ASSERT_EQ(dragged->inSequence(), nullptr);
    const std::optional<engine::Vector2> from = table.touch.TouchPointOf(dragged->gameObject());
    ASSERT_TRUE(from);
    // Across the whole fan and beyond its right end, slowly enough for the slot to visit
    // every place.
    const engine::Vector2 to = table.ScreenOf(
        hand.transform().position() + engine::Vector3{TableLayout::kPlayerHandWidth + 150, 150, 0});
    table.touch.Inject(TableTouch::Kind::Down, *from);
    table.Step();
    constexpr int kMoves = 60;
    std::vector<int> slots;
    for (int i = 1; i <= kMoves; ++i) {
        table.touch.Inject(TableTouch::Kind::Move,
                           engine::Vector2::Lerp(*from, to, static_cast<float>(i) / kMoves));
        table.Step();
        const int slot = PlaceholderIndex(hand);
        ASSERT_GE(slot, 0) << "move " << i;
        if (slots.empty() || slots.back() != slot) slots.push_back(slot);
        const Card* before = CardAt(hand, slot - 1);
        const Card* after = CardAt(hand, slot + 1);
        EXPECT_FALSE(before && after && before->inSequence() && after->inSequence())
            << "the slot opened between two melded cards at move " << i;
    }
    EXPECT_GT(slots.size(), 3u) << "the slot followed the finger";
    EXPECT_EQ(slots.back(), hand.transform().childCount() - 1);

    table.touch.Inject(TableTouch::Kind::Up, to);
    table.Step();
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(PlaceholderIndex(hand), -1);
    EXPECT_EQ(hand.GetCardsFromZone().size(), 10u);
    // Released beyond the meld block: the last free card, the melds gathered after it again.
    EXPECT_EQ(Unmatched(hand).back(), dragged);
    EXPECT_FALSE(hand.isLocked());
}

TEST(TableReorderTest, ACardReleasedBetweenTwoFreeCardsStaysThere) {
    TableHarness table;
    table.StartAndDeal(kSeedWithAMeld, true);
    ASSERT_TRUE(table.Settle());
    const Hand& hand = *table.table.playerHand;
    const std::vector<Card*> before = Unmatched(hand);
    ASSERT_GE(before.size(), 4u);
    // The first free card goes halfway between the third and the fourth one.
    const engine::Vector3 between = engine::Vector3::Lerp(before[2]->transform().position(),
                                                          before[3]->transform().position(), 0.5f);
    ASSERT_TRUE(table.DragCardTo(*before[0], between));
    ASSERT_TRUE(table.Settle());
    const std::vector<Card*> after = Unmatched(hand);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(TableHarness::Codes({after[0], after[1], after[2], after[3]}),
              TableHarness::Codes({before[1], before[2], before[0], before[3]}));
    EXPECT_EQ(table.phase(), GamePhase::PassTakeDiscard) << "a reorder is no move";
}

// The card keeps the offset at which the finger pressed it, also over the first move of the
// drag (the one that crosses the drag threshold).
TEST(TableDragTest, TheCardKeepsItsPlaceUnderTheFinger) {
    TableHarness table;
    table.StartAndDeal(kSeedWithAMeld, true);
    ASSERT_TRUE(table.Settle());
    Card* card = table.PlayerCards()[2];
    const std::optional<engine::Vector2> press = table.touch.TouchPointOf(card->gameObject());
    ASSERT_TRUE(press);
    // Where the finger holds the card: it keeps that hold for the whole drag.
    const engine::Vector2 hold = card->transform().position().xy() - table.touch.ToWorld(*press);
    // Lifted 300 units straight up: the card ends where the finger put it.
    const engine::Vector3 target = card->transform().position() + engine::Vector3{0, 300, 0};
    ASSERT_TRUE(table.DragAndHold(*card, target - engine::Vector3(hold), 8));
    EXPECT_NEAR(card->transform().position().x, target.x, 0.5f);
    EXPECT_NEAR(card->transform().position().y, target.y, 0.5f);
    table.Release();
    ASSERT_TRUE(table.Settle());
    EXPECT_EQ(table.PlayerCards().size(), 10u);
}

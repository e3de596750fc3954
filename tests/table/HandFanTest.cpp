// The hand's fan: where each card lies, turns and how large it is, for plain hands, hands
// with a meld, a drawn eleventh card, an empty hand and the bot's hand; re-layouts that change
// nothing start nothing; ordering a hand by card ids.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

constexpr float W = TableLayout::kPlayerHandWidth;
constexpr float kTolerance = 0.01f;

// Where a card is expected to lie in its hand: local position, turn about z in signed degrees, and
// scale, of which x is compared.
struct Slot {
    float angle;
    float x;
    float y;
    float scale;
};

void ExpectAt(const Card& card, const Slot& slot, const std::string& what) {
    const engine::Transform& t = card.transform();
    // Cards right of the middle turn to negative angles, such as -12 for the tenth of ten, so the
    // Euler angle is compared in signed form.
    EXPECT_NEAR(TableHarness::Signed(t.localEulerAngles().z), slot.angle, kTolerance) << what;
    EXPECT_NEAR(t.localPosition().x, slot.x, kTolerance) << what;
    EXPECT_NEAR(t.localPosition().y, slot.y, kTolerance) << what;
    EXPECT_NEAR(t.localScale().x, slot.scale, kTolerance) << what;
}

TEST(HandFanTest, TenFreeCardsFollowTheWorkedExample) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D 9S KH 3H 7C JD 4S 8H QC");
    const std::vector<Card*> cards = hand->GetCardsFromZone();
    ASSERT_EQ(cards.size(), 10u);
    EXPECT_TRUE(hand->sequencesList.empty());
    EXPECT_FLOAT_EQ(hand->twistPerCard, 3.0f);
    // Ten cards share 30 degrees, 3 each, from 15 downwards. The height is 100 - |angle * (k -
    // 5)|, which with angle = 15 - 3k becomes 100 - 3(k - 5)^2: card 0 lies at 25, card 5 at the
    // top with 100, card 9 at 52.
    for (int i = 0; i < 10; ++i) {
        const auto k = static_cast<float>(i);
        ExpectAt(*cards[static_cast<size_t>(i)],
                 {15 - 3 * k, W * k / 10 + 40, 100 - 3 * (k - 5) * (k - 5), 1.0f},
                 "card " + std::to_string(i));
    }
}

TEST(HandFanTest, AMeldOfThreeGathersOnTheRightCloserSmallerAndLower) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D KS 7H QD JC 8H 9H 3S 4D");
    ASSERT_EQ(TableHarness::Order(*hand), "2C 5D KS QD JC 3S 4D 7H 8H 9H");
    const std::vector<Card*> cards = hand->GetCardsFromZone();
    // Seven free cards and three melded ones at 0.7 make 9.1 slots, so the 30 degrees and the
    // width are both divided by 9.1 instead of 10.
    const float twist = 30.0f / 9.1f;
    EXPECT_NEAR(hand->twistPerCard, twist, 1e-4f);
    for (int i = 0; i < 10; ++i) {
        const bool melded = i >= 7;
        // Melded cards count 0.7 of a slot each, after the seven free ones.
        const float slots = melded ? 7 + 0.7f * static_cast<float>(i - 7) : static_cast<float>(i);
        // The angle follows the narrowed slots, but the drop in height still multiplies by the
        // whole child index minus 5. The last card has 8.4 slots before it: its angle is about
        // -12.69 and its height 100 - 50.77 - 35 = 14.23.
        const float angle = 15 - twist * slots;
        ExpectAt(*cards[static_cast<size_t>(i)],
                 {angle, W / 9.1f * slots + 40,
                  100 - std::fabs(angle * static_cast<float>(i - 5)) - (melded ? 35.0f : 0.0f),
                  melded ? 0.95f : 1.0f},
                 "card " + std::to_string(i));
    }
    // An arriving card takes the place before the meld block.
    EXPECT_EQ(hand->GetLastAvailableBeforeSequencesPosition(), 7);
    // GetNextAvailablePosition hands the angle back through its argument and the slot in world
    // space, hence the hand's own x below. Seven whole slots precede the place, which gives about
    // -8.08 degrees.
    float angle = 0;
    const engine::Vector3 slot = hand->GetNextAvailablePosition(angle);
    EXPECT_NEAR(angle, 15 - twist * 7, kTolerance);
    EXPECT_NEAR(slot.x, hand->transform().position().x + W / 9.1f * 7 + 40, kTolerance);
}

TEST(HandFanTest, UpMeldsRiseByTheirSideOffset) {
    for (const auto side : {SequenceHorizontalPosition::Left, SequenceHorizontalPosition::Right}) {
        TableHarness table;
        Hand* hand = &table.Hold(*table.table.playerHand, "7H 8H 9H 2C");
        hand->sequenceVerticalPosition = SequenceVerticalPosition::Up;
        hand->sequenceHorizontalPosition = side;
        // The offset is worked out from the two fields as they stand, so no new layout is needed
        // after setting them. Free cards get 0; melded ones get twice 35 on the left and 1.5 times
        // 35 on the right, both negative.
        EXPECT_FLOAT_EQ(hand->GetVerticalOffset(false), 0.0f);
        EXPECT_FLOAT_EQ(hand->GetVerticalOffset(true),
                        side == SequenceHorizontalPosition::Left ? -70.0f : -52.5f);
    }
}

TEST(HandFanTest, ElevenCardsSpreadOverTheSameWidth) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D 9S KH 3H 7C JD 4S 8H QC AS");
    // No meld here, so eleven whole slots: the last card turns to 15 - 10 * 2.727 = -12.27 and
    // drops by 12.27 * 5 to about 38.64.
    EXPECT_FLOAT_EQ(hand->spacePerCard, W / 11);
    EXPECT_FLOAT_EQ(hand->twistPerCard, 30.0f / 11);
    const Card& last = *hand->GetCardsFromZone().back();
    EXPECT_NEAR(TableHarness::Signed(last.transform().localEulerAngles().z), -12.27f, 0.01f);
    EXPECT_NEAR(last.transform().localPosition().x, W * 10 / 11 + 40, kTolerance);
    EXPECT_NEAR(last.transform().localPosition().y, 100 - std::fabs(-12.2727f * 5), 0.01f);
}

TEST(HandFanTest, AnEmptyHandStillHasFiniteParameters) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "");
    // A count of 0 is laid out like one card; dividing by it would give an infinite spacing that
    // then spreads into the next free place.
    hand->CalculateSpaceAndRotationParameters(0);
    EXPECT_FLOAT_EQ(hand->spacePerCard, W);
    EXPECT_FLOAT_EQ(hand->twistPerCard, 30.0f);
    float angle = 0;
    const engine::Vector3 slot = hand->GetNextAvailablePosition(angle);
    EXPECT_TRUE(std::isfinite(slot.x) && std::isfinite(slot.y) && std::isfinite(angle));
    EXPECT_EQ(hand->GetLastAvailableBeforeSequencesPosition(), 0);
}

TEST(HandFanTest, TheBotsHandIsAPlainFanThatNeverTakesTouches) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.opponentHand, "7H 8H 9H 2C 5D");
    ASSERT_FALSE(hand->sequencesList.empty());  // it finds melds, it only does not show them
    for (const bool melded : {false, true}) {
        EXPECT_FLOAT_EQ(hand->GetScaleFactor(melded), 1.0f);
        EXPECT_FLOAT_EQ(hand->GetPositionFactor(melded), 1.0f);
        EXPECT_FLOAT_EQ(hand->GetVerticalOffset(melded), 0.0f);
    }
    // All five cards count as free for the layout, so an arriving card goes to the end even though
    // 7H 8H 9H are a meld.
    EXPECT_EQ(hand->GetLastAvailableBeforeSequencesPosition(), 5);
    const std::vector<Card*> cards = hand->GetCardsFromZone();
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_NEAR(cards[i]->transform().localPosition().x,
                    TableLayout::kOpponentHandWidth / 5 * static_cast<float>(i) + 40, kTolerance);
        EXPECT_NEAR(cards[i]->transform().localScale().x, 1.0f, kTolerance);
        EXPECT_TRUE(cards[i]->isReversed());
    }

    // Unlocking marks the bot's hand as started but must leave the lock and the blocked raycasts
    // in place.
    hand->UnlockHand();
    EXPECT_TRUE(hand->gameIsStarted);
    EXPECT_TRUE(hand->isLocked());
    EXPECT_FALSE(hand->gameObject().GetComponent<engine::CanvasGroup>()->blocksRaycasts);
}

TEST(HandFanTest, ALayoutThatChangesNothingLetsTheRunningOnesFinishOnTime) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "KS 5D 2C 7H QD JC 8H 9H 3S 4D");
    hand->SortCards();
    table.StepFor(0.1);
    const size_t running = engine::Tweens::ActiveCount();
    ASSERT_GT(running, 0u);
    hand->AutomaticFindSequences();
    hand->SortCards();
    // An equal count alone proves little, since stopping and restarting the same tweens gives it
    // too; the timed check that follows tells the two apart.
    EXPECT_EQ(engine::Tweens::ActiveCount(), running);
    // Started 0.25 s ago: done now, not 0.25 s after the repeated layout.
    table.StepFor(0.15 + TableHarness::kFrame);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
    EXPECT_EQ(TableHarness::Order(*hand), "2C 3S 4D 5D JC QD KS 7H 8H 9H");
}

TEST(HandFanTest, ACardDisturbedSinceTheLastLayoutIsLaidOutAgain) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D 9S KH 3H 7C JD 4S 8H QC");
    Card* card = hand->GetCardsFromZone()[3];
    const engine::Vector3 home = card->transform().localPosition();
    // The zoom lifts the card by 50 without the hand's layout taking part. A layout that compared
    // just its last request with the new one would find them equal and leave the card up there.
    card->ZoomCard(true);
    ASSERT_TRUE(table.Settle());
    ASSERT_NEAR(card->transform().localPosition().y, home.y + 50, kTolerance);

    // Nothing the hand asks for has changed, but the card is no longer where it was asked to go.
    hand->AutomaticFindSequences();
    ASSERT_TRUE(table.Settle());
    EXPECT_NEAR(card->transform().localPosition().x, home.x, kTolerance);
    EXPECT_NEAR(card->transform().localPosition().y, home.y, kTolerance);
    EXPECT_NEAR(card->transform().localScale().x, 1.0f, kTolerance);
}

TEST(HandFanTest, ReorderCardsFollowsTheIdsAndLogsEachMissingOne) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D 9S KH 3H");
    // Looks ids up by code, so the held cards need no numbers written out; -1 means the hand lacks
    // the card.
    const auto id = [&](const std::string& code) {
        for (const Card* card : hand->GetCardsFromZone())
            if (CardCode::Format(*card) == code) return card->cardID();
        return -1;
    };
    engine::LogCapture log;
    int actions = 0;
    // 51 is the king of spades, which this hand does not hold; 40 (2S) neither.
    hand->ReorderCards({id("KH"), 51, id("2C"), 40, id("9S"), id("3H"), 51, id("5D")},
                       [&] { ++actions; });
    EXPECT_EQ(TableHarness::Order(*hand), "KH 2C 9S 3H 5D");
    // 51 stands twice in the list and is logged twice. Unknown ids take up no place in the order,
    // and the callback still runs once.
    EXPECT_EQ(log.Count("There is no card id: 51 on hand."), 2);
    EXPECT_EQ(log.Count("There is no card id: 40 on hand."), 1);
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(actions, 1);
    ASSERT_TRUE(table.Settle());
    EXPECT_NEAR(hand->GetCardsFromZone()[0]->transform().localPosition().x, 40, kTolerance);
}

}  // namespace

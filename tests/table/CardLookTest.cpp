// How a card looks: its pictures, selection (zoom) in the hand, the darkened look with its
// meld bar, the spin back to the stock, the drop shadow, and the look after a reset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "table/Card.h"
#include "table/CardShadow.h"
#include "table/Constants.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

constexpr float kTolerance = 0.001f;

// Multiplies channel by channel, alpha included: the colour a darkened meld bar is expected to
// have is its meld colour times the disabled card colour.
engine::Color Times(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Compares within kTolerance rather than for equality, since a product of float channels may
// differ in the last digits. The checks are EXPECT ones, so each differing channel is reported and
// the test goes on.
void ExpectColor(engine::Color actual, engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, kTolerance);
    EXPECT_NEAR(actual.g, expected.g, kTolerance);
    EXPECT_NEAR(actual.b, expected.b, kTolerance);
    EXPECT_NEAR(actual.a, expected.a, kTolerance);
}

TEST(CardLookTest, PicturesComeFromTheCardPathsAndFollowTheFace) {
    TableHarness table;
    Card* queen = table.TakeCards("QH", nullptr)[0];
    // The number in the path picks the picture set, here 0 or 1, and the suit appears both as a
    // folder and at the start of the file name. The card keeps a front from each of the two sets,
    // while its back comes from set 0.
    EXPECT_EQ(queen->GetCardPath(0), "Cards/0/hearts/hearts_Queen");
    EXPECT_EQ(queen->cardBackSprite.path, "Cards/0/cover/cover");
    ASSERT_EQ(queen->cardFrontSprite.size(), 2u);
    EXPECT_EQ(queen->cardFrontSprite[0].path, "Cards/0/hearts/hearts_Queen");
    EXPECT_EQ(queen->cardFrontSprite[1].path, "Cards/1/hearts/hearts_Queen");

    EXPECT_TRUE(queen->isReversed());
    EXPECT_EQ(queen->cardImage->sprite.path, "Cards/0/cover/cover");
    // The meld bar belongs to the front: it is off while the back shows and comes on when the card
    // is turned up.
    EXPECT_FALSE(queen->sequenceIndicator->enabled());
    queen->SetIsReversed(false);
    EXPECT_EQ(queen->cardImage->sprite.path, "Cards/0/hearts/hearts_Queen");
    EXPECT_TRUE(queen->sequenceIndicator->enabled());
    queen->FlipCard(true);
    EXPECT_TRUE(queen->isReversed());
    // FlipCard also mirrors the card, leaving its x scale at -1.
    EXPECT_FLOAT_EQ(queen->transform().localScale().x, -1.0f);
}

TEST(CardLookTest, SelectingAMeldedCardGrowsItFromItsMeldSizeAndBack) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D 7H 8H 9H");
    Card* melded = hand->GetCardsFromZone()[3];
    ASSERT_NE(melded->inSequence(), nullptr);
    ASSERT_NEAR(melded->transform().localScale().x, 0.95f, kTolerance);
    // Saved before the zoom, which lifts the card by 50; both the lift and the return are measured
    // from it.
    const engine::Vector3 home = melded->transform().localPosition();

    melded->ZoomCard(true);
    ASSERT_TRUE(table.Settle());
    EXPECT_TRUE(melded->isCardZoomed);
    EXPECT_NEAR(melded->transform().localScale().x, 0.95f * 1.15f, kTolerance);
    EXPECT_NEAR(melded->transform().localPosition().y, home.y + 50, kTolerance);

    // Selecting another card of the hand drops the first one back.
    Card* free = hand->GetCardsFromZone()[0];
    free->ZoomCard(true);
    ASSERT_TRUE(table.Settle());
    EXPECT_FALSE(melded->isCardZoomed);
    EXPECT_NEAR(melded->transform().localScale().x, 0.95f, kTolerance);
    EXPECT_NEAR(melded->transform().localPosition().y, home.y, kTolerance);
    EXPECT_TRUE(free->isCardZoomed);
    EXPECT_NEAR(free->transform().localScale().x, 1.15f, kTolerance);

    // Unzoom by the card itself, or on a card not selected, changes nothing.
    free->Unzoom(free);
    melded->Unzoom(nullptr);
    ASSERT_TRUE(table.Settle());
    EXPECT_TRUE(free->isCardZoomed);
    EXPECT_NEAR(free->transform().localScale().x, 1.15f, kTolerance);
    EXPECT_NEAR(melded->transform().localScale().x, 0.95f, kTolerance);
}

// ZoomCard(true) needs the card to be in a hand and refuses a loose one with a single log line.
// ZoomCard(false) asks for more: with true a held card is selected in the test above without a
// running game, with false it is not.
TEST(CardLookTest, OnlyACardInAHandCanBeSelected) {
    TableHarness table;
    Card* loose = table.TakeCards("QH", nullptr)[0];
    engine::LogCapture log;
    loose->ZoomCard(true);
    EXPECT_EQ(log.Count("Cannot zoom card out of hand"), 1);
    EXPECT_FALSE(loose->isCardZoomed);

    // With no game running a tap has no turn to be in: nothing is selected.
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 5D");
    Card* card = hand->GetCardsFromZone()[0];
    card->ZoomCard(false);
    EXPECT_FALSE(card->isCardZoomed);
}

TEST(CardLookTest, DarkeningAMeldedCardDarkensItsBarAndNormalBringsTheMeldColourBack) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 7H 8H 9H");
    Card* melded = hand->GetCardsFromZone()[1];
    Card* free = hand->GetCardsFromZone()[0];
    // Taken as a copy while the bar still shows it, because darkening changes the bar; the same
    // value is needed again to check that NormalColorCard restores it.
    const engine::Color meld = melded->inSequence()->sequenceColor();

    melded->DisableColorCard();
    free->DisableColorCard();
    EXPECT_TRUE(melded->cardIsDisabled);
    ExpectColor(melded->cardImage->color, Constants::disabledCardColor);
    ExpectColor(melded->sequenceIndicatorColor(), Times(meld, Constants::disabledCardColor));
    // 2C is in no meld, so its bar has no colour to darken and must stay invisible in both states.
    ExpectColor(free->sequenceIndicatorColor(), Constants::invisibleColor);

    melded->NormalColorCard();
    free->NormalColorCard();
    EXPECT_FALSE(melded->cardIsDisabled);
    ExpectColor(melded->cardImage->color, engine::Color::White());
    ExpectColor(melded->sequenceIndicatorColor(), meld);
    ExpectColor(free->sequenceIndicatorColor(), Constants::invisibleColor);
}

TEST(CardLookTest, TheSpinEndsLevelAndCallsBackOneFrameLater) {
    TableHarness table;
    Card* card = table.TakeCards("QH", nullptr)[0];
    int calls = 0;
    card->OnReverseAnimationFinishCB.Add([&] { ++calls; });
    const double start = table.now();
    // The argument is the time of one half of the spin: after 0.15 s the card stands edge on, near
    // 90 degrees to either side, and the second 0.15 s brings it level again. The 3 degrees allow
    // for a frame that does not fall exactly on the half.
    card->RotateCard(0.15f);
    table.StepFor(0.15);
    EXPECT_NEAR(std::fabs(TableHarness::Signed(card->transform().localEulerAngles().y)), 90.0f,
                3.0f);
    int levelFrame = -1;
    int callFrame = -1;
    // Sixty frames bound the wait for a callback that never comes. Within a frame the level check
    // stands before the call check, so a callback in the same frame as the level card would give
    // two equal numbers and fail the test.
    for (int frame = 1; frame <= 60 && callFrame < 0; ++frame) {
        table.Step();
        // An exact comparison: the spin must finish on rotationZ0 itself, not close to it.
        if (levelFrame < 0 && card->transform().localEulerAngles() == Constants::rotationZ0)
            levelFrame = frame;
        if (calls > 0) callFrame = frame;
    }
    ASSERT_GT(levelFrame, 0);
    EXPECT_EQ(callFrame, levelFrame + 1);
    EXPECT_EQ(calls, 1);
    // Two halves of 0.15 s from the start.
    EXPECT_NEAR(table.now() - start, 0.3 + 2 * TableHarness::kFrame, 0.02);
}

TEST(CardLookTest, TheShadowLengthensAndFadesWithTheLift) {
    TableHarness table;
    Card* card = table.TakeCards("QH", nullptr)[0];
    CardShadow* shadow = card->cardShadow;
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->cardShadow, nullptr);
    EXPECT_FLOAT_EQ(shadow->minZDistance, Constants::DRAG_CARD_Z_DISTANCE);
    // Distance and alpha run linearly with depth from z 0 to z -150 and are held at the ends.
    // Halfway, at -75, the distance is 7 + 0.5 * 23 = 18.5 and the alpha 0.5 - 0.5 * 0.35 = 0.325.
    // The rows at -400 and 40 lie beyond the range and give the end values.
    const struct {
        float z;
        float distance;
        float alpha;
    } cases[] = {
        {0, 7, 0.5f}, {-150, 30, 0.15f}, {-75, 18.5f, 0.325f}, {-400, 30, 0.15f}, {40, 7, 0.5f}};
    for (const auto& c : cases) {
        card->transform().SetLocalPosition({0, 0, c.z});
        shadow->RefreshShadow();
        EXPECT_NEAR(shadow->cardShadow->effectDistance.x, c.distance, kTolerance) << c.z;
        EXPECT_NEAR(shadow->cardShadow->effectDistance.y, -c.distance, kTolerance) << c.z;
        EXPECT_NEAR(shadow->cardShadow->effectColor.a, c.alpha, kTolerance) << c.z;
    }
    // Only a moving card's shadow follows its depth by itself.
    shadow->StopShadowAnimation();
    card->transform().SetLocalPosition({0, 0, -150});
    table.Step();
    // The last refresh was for z 40, which gave 7. With the animation stopped, the card's move to
    // -150 leaves that value standing; after StartShadowAnimation a single step brings it to 30.
    EXPECT_NEAR(shadow->cardShadow->effectDistance.x, 7, kTolerance);
    shadow->StartShadowAnimation();
    table.Step();
    EXPECT_NEAR(shadow->cardShadow->effectDistance.x, 30, kTolerance);
}

TEST(CardLookTest, AfterAResetACardShowsItsBackIgnoresTouchesAndHasNoCallbacks) {
    TableHarness table;
    Hand* hand = &table.Hold(*table.table.playerHand, "2C 7H 8H 9H");
    Card* card = hand->GetCardsFromZone()[1];
    // Gives the reset something to undo: the card is in a meld, darkened, unlocked and holds a
    // callback in each list. Without this the checks for empty lists would prove nothing.
    card->DisableColorCard();
    card->RegisterAction([] {}, {card, "Something"});
    card->OnReverseAnimationFinishCB.Add([] {});
    card->UnlockCard(true);

    card->ResetState();

    EXPECT_TRUE(card->isReversed());
    EXPECT_EQ(card->cardImage->sprite, card->cardBackSprite);
    EXPECT_EQ(card->inSequence(), nullptr);
    ExpectColor(card->sequenceIndicatorColor(), Constants::invisibleColor);
    EXPECT_FALSE(card->canvasGroup->blocksRaycasts);
    EXPECT_FALSE(card->cardIsDisabled);
    EXPECT_TRUE(card->OnAnimationFinishCB.empty());
    EXPECT_TRUE(card->OnReverseAnimationFinishCB.empty());
    EXPECT_EQ(card->rt->pivot(), Constants::vectorHalf);
    // The former parent is not cleared with the rest: after the reset it names the hand the card
    // sat in.
    EXPECT_EQ(card->previousParent(), &hand->gameObject());
}

}  // namespace

/*
 * Checks melds on their own and the list helpers that work on cards and melds. A meld and its
 * cards are linked both ways: making one sets the cards' meld pointer and bar colour, and
 * dissolving or destroying it clears them, but only where a card still belongs to that meld. The
 * helpers for sorting, adding, inserting and removing are compared through card codes, with null,
 * duplicates and a list passed as its own argument among the inputs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "table/CardsExtensions.h"
#include "table/CardsSequence.h"
#include "table/Constants.h"
#include "tests/table/HandTestScene.h"

namespace {

class CardsSequenceTest : public ::testing::Test {
protected:
    // Being a member, it is destroyed after the test body, so a meld local to a test goes while
    // its cards are still there to be cleared.
    HandTestScene table;

    // Makes new card objects on each call. Two melds built from codes that both contain 7H
    // therefore share no card; a card is in two melds' lists only when a test puts it there
    // itself.
    std::unique_ptr<CardsSequence> Meld(const std::string& codes, TypeOfSequence type,
                                        int colorIndex = 0) {
        return std::make_unique<CardsSequence>(table.MakeCards(codes),
                                               Constants::sequenceColors[colorIndex], type);
    }
    Card* One(const std::string& code) { return table.MakeCards(code).at(0); }
};

TEST_F(CardsSequenceTest, MakingAMeldMarksItsCardsAndDestroyingItClearsThem) {
    auto meld = Meld("JH QH KH", TypeOfSequence::Run, 2);
    EXPECT_EQ(meld->sequenceType(), TypeOfSequence::Run);
    EXPECT_EQ(meld->sequenceColor(), Constants::sequenceColors[2]);
    // Jack, Queen and King count 10 apiece, which gives 30.
    EXPECT_EQ(meld->GetSequenceDeadwoodScore(), 30);
    for (const Card* card : meld->cardsInSequence()) {
        EXPECT_EQ(card->inSequence(), meld.get());
        EXPECT_EQ(card->sequenceIndicatorColor(), Constants::sequenceColors[2]);
    }

    meld->DestroySequence();
    EXPECT_EQ(meld->cardsInSequence().size(), 3u) << "the list itself is kept";
    for (const Card* card : meld->cardsInSequence()) {
        EXPECT_EQ(card->inSequence(), nullptr);
        EXPECT_EQ(card->sequenceIndicatorColor(), Constants::invisibleColor);
    }
}

TEST_F(CardsSequenceTest, DestroyingAnOldMeldLeavesACardsNewMeldAlone) {
    auto old = Meld("7H 8H 9H", TypeOfSequence::Run, 0);
    Card* seven = old->cardsInSequence()[0];
    std::vector<Card*> setCards = table.MakeCards("7C 7D");
    setCards.push_back(seven);
    // Making the set takes 7H over: its pointer and colour now belong to the set, though the old
    // run still lists it. Dissolving the run must leave such a card alone, or it would wipe the
    // mark of a meld that is not its own.
    CardsSequence set(setCards, Constants::sequenceColors[1], TypeOfSequence::Set);

    old->DestroySequence();
    EXPECT_EQ(seven->inSequence(), &set);
    EXPECT_EQ(seven->sequenceIndicatorColor(), Constants::sequenceColors[1]);
}

TEST_F(CardsSequenceTest, GoneMeldsLeaveNoPointerBehind) {
    std::vector<Card*> cards;
    {
        auto meld = Meld("2S 3S 4S", TypeOfSequence::Run);
        // Copied out because the meld and its list end with the block. Its destructor must clear
        // the pointers as DestroySequence does, or the cards would point at freed memory.
        cards = meld->cardsInSequence();
    }
    for (const Card* card : cards) EXPECT_EQ(card->inSequence(), nullptr);
}

TEST_F(CardsSequenceTest, HasThisCardMeansThatVeryObject) {
    auto meld = Meld("5D 5C 5S", TypeOfSequence::Set);
    EXPECT_TRUE(meld->HasThisCardInSequence(meld->cardsInSequence()[1]));
    // One makes another 5C, the same face but a different object, and the comparison is by object.
    EXPECT_FALSE(meld->HasThisCardInSequence(One("5C")));
    EXPECT_FALSE(meld->HasThisCardInSequence(nullptr));
}

TEST_F(CardsSequenceTest, TryFitThisCardToSequence) {
    auto run = Meld("5H 6H 7H", TypeOfSequence::Run);
    auto set = Meld("7C 7D 7H", TypeOfSequence::Set);
    auto fourSevens = Meld("7C 7D 7H 7S", TypeOfSequence::Set);
    auto lowRun = Meld("AH 2H 3H", TypeOfSequence::Run);
    auto highRun = Meld("JH QH KH", TypeOfSequence::Run);
    struct Case {
        const CardsSequence* meld;
        std::string card;
        int fittedIndex;  // -1: no fit
    };
    // fittedIndex is the place of the card the new one joins. A run takes it next to an end: 4H
    // joins 5H at 0 and 8H joins 7H at 2, while 9H leaves a gap and 8S has the wrong suit. The ace
    // is low and does not wrap, so KH does not go before AH, nor AH after KH. A set answers with
    // its first card.
    const Case cases[] = {
        {run.get(), "4H", 0},     {run.get(), "8H", 2},     {run.get(), "8S", -1},
        {run.get(), "4S", -1},    {run.get(), "6H", -1},    {run.get(), "9H", -1},
        {set.get(), "7S", 0},     {set.get(), "8S", -1},    {fourSevens.get(), "7H", 0},
        {lowRun.get(), "4H", 2},  {lowRun.get(), "KH", -1}, {highRun.get(), "AH", -1},
        {highRun.get(), "TH", 0},
    };
    for (const Case& c : cases) {
        Card* fitted = reinterpret_cast<Card*>(0x1);  // must be overwritten either way
        const bool fits = c.meld->TryFitThisCardToSequence(One(c.card), fitted);
        EXPECT_EQ(fits, c.fittedIndex >= 0) << c.card;
        EXPECT_EQ(fitted, c.fittedIndex >= 0 ? c.meld->cardsInSequence()[c.fittedIndex] : nullptr)
            << c.card;
    }
}

TEST_F(CardsSequenceTest, StableSortsByValueAndByColor) {
    const std::vector<Card*> cards = table.MakeCards("KS 3H 3C AD KH 2S 3D");
    // Equal ranks keep their input order: 3H 3C 3D, and KS before KH.
    EXPECT_EQ(HandTestScene::Codes(CardsExtensions::SortCardsByValue(cards)),
              "AD 2S 3H 3C 3D KS KH");
    // The suits go clubs, diamonds, hearts, spades, and within a suit the cards come out by rank:
    // KS stands before 2S in the input but after it here.
    EXPECT_EQ(HandTestScene::Codes(CardsExtensions::SortCardsByColor(cards)),
              "3C AD 3D 3H KH 2S KS");
    EXPECT_EQ(HandTestScene::Codes(cards), "KS 3H 3C AD KH 2S 3D") << "input untouched";
}

TEST_F(CardsSequenceTest, UniqueAddAndInsert) {
    std::vector<Card*> pool = table.MakeCards("AC 2C 3C 4C");
    Card* a = pool[0];
    Card* b = pool[1];
    Card* c = pool[2];
    Card* d = pool[3];

    std::vector<Card*> list{b};
    CardsExtensions::AddUniqueValue(list, b);
    // The type is spelled out because nullptr gives the template nothing to deduce it from. Null
    // is ignored.
    CardsExtensions::AddUniqueValue<Card>(list, nullptr);
    CardsExtensions::AddUniqueValues(list, {a, b, c});
    EXPECT_EQ(HandTestScene::Codes(list), "2C AC 3C");

    std::vector<Card*> front{c};
    // c is there already and is skipped; a, b and d go in front of it as a block, giving AC 2C 4C
    // before 3C. Putting them one by one at the very front would turn their order round.
    CardsExtensions::InsertUniqueValues(front, {a, c, b, d});
    EXPECT_EQ(HandTestScene::Codes(front), "AC 2C 4C 3C") << "inserted ones keep their order";
    CardsExtensions::InsertUniqueValue(front, d);
    CardsExtensions::InsertUniqueValue<Card>(front, nullptr);
    EXPECT_EQ(front.size(), 4u);

    // The same vector is target and source in these two calls, so a helper that changed it while
    // reading would walk over moving elements.
    CardsExtensions::AddUniqueValues(front, front);
    CardsExtensions::InsertUniqueValues(front, front);
    EXPECT_EQ(HandTestScene::Codes(front), "AC 2C 4C 3C") << "a list with itself is a no-op";
}

TEST_F(CardsSequenceTest, RemoveCardsFromListTakesTheFirstOccurrenceOnly) {
    std::vector<Card*> pool = table.MakeCards("AC 2C 3C");
    std::vector<Card*> list{pool[0], pool[1], pool[0], pool[2]};
    // AC stands twice and is asked for once, so the second one stays: AC 2C AC 3C becomes 2C AC.
    CardsExtensions::RemoveCardsFromList(list, {pool[0], pool[2]});
    EXPECT_EQ(HandTestScene::Codes(list), "2C AC");
    // Source and target are one vector again; the removal must still reach both elements although
    // the list shrinks meanwhile.
    CardsExtensions::RemoveCardsFromList(list, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(CardsSequenceTest, KillSequencesAndTheirScore) {
    CardsExtensions::SequenceList melds;
    melds.push_back(Meld("AS 2S 3S", TypeOfSequence::Run));
    melds.push_back(Meld("KC KD KH", TypeOfSequence::Set, 1));
    // Copied before KillSequences empties the list of melds; the cards live on and must come out
    // unmarked.
    const std::vector<Card*> kings = melds[1]->cardsInSequence();
    // 1 + 2 + 3 for the run and 3 * 10 for the kings.
    EXPECT_EQ(CardsExtensions::GetSequencesScore(melds), 36);

    CardsExtensions::KillSequences(melds);
    EXPECT_TRUE(melds.empty());
    EXPECT_EQ(CardsExtensions::GetSequencesScore(melds), 0);
    for (const Card* king : kings) {
        EXPECT_EQ(king->inSequence(), nullptr);
        EXPECT_EQ(king->sequenceIndicatorColor(), Constants::invisibleColor);
    }
}

}  // namespace

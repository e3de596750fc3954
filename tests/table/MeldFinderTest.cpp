/*
 * Builds hands from card codes, runs the hand's meld search and compares melds, points, colours
 * and child order with worked results, then with the rules core on 400 random hands. Each of the
 * two passes, FindSequencesByColorFirst and FindSequencesByValueFirst, replaces the hand's
 * sequencesList and returns the points it melded. AutomaticFindSequences keeps the pass with more
 * points, the runs on a tie, and gathers the melded cards at one end of the children. Since a pass
 * leaves its melds in the hand, they have to be read before the next search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "engine/Log.h"
#include "rules/Melds.h"
#include "table/CardsExtensions.h"
#include "table/Constants.h"
#include "table/Hand.h"
#include "table/ResettableRegistry.h"
#include "tests/table/HandTestScene.h"

namespace {

// "Run:7H 8H 9H|Set:7S 7C 7D": each meld's type and cards in meld order.
std::string Melds(const Hand& hand) {
    std::string out;
    for (const auto& meld : hand.sequencesList) {
        if (!out.empty()) out += '|';
        out += ToString(meld->sequenceType()) + ":" + CardCode::Format(meld->cardsInSequence());
    }
    return out;
}

std::string DeadwoodInChildOrder(const Hand& hand) {
    // GetNotSequencedCards would not serve here: it sorts highest first, while this text has to
    // show that free cards keep their child order.
    std::vector<Card*> cards = hand.GetCardsFromZone();
    std::erase_if(cards, [](const Card* card) { return card->inSequence() != nullptr; });
    return CardCode::Format(cards);
}

// One hand with its expected outcome. runsFirst and setsFirst are the points melded by each pass
// alone, with an ace as 1 and court cards as 10, so JH QH KH give 30 and AH 2H 3H give 6.
struct FinderCase {
    std::string hand;  // child order before
    std::string melds;
    std::string deadwood;
    std::string orderAfter;
    int32_t runsFirst;
    int32_t setsFirst;
};

// In 3H 4H 5H 6H 6S 6C, runs first takes the four hearts for 18 and strands two sixes; sets first
// takes the sixes for 18 and still finds 3H 4H 5H for 12 more, so its 30 wins. QH KH AH stays
// unmelded because the ace ranks below the two and a run does not wrap round.
const FinderCase kFinderCases[] = {
    {"7H 8H 9H 7S 7C", "Run:7H 8H 9H", "7S 7C", "7S 7C 7H 8H 9H", 24, 21},
    // A tie goes to the runs.
    {"2H 3H 4H 3S 3C", "Run:2H 3H 4H", "3S 3C", "3S 3C 2H 3H 4H", 9, 9},
    {"JH QH KH KS KC", "Run:JH QH KH", "KS KC", "KS KC JH QH KH", 30, 30},
    {"3H 4H 5H 6H 6S 6C", "Set:6H 6S 6C|Run:3H 4H 5H", "", "6H 6S 6C 3H 4H 5H", 18, 30},
    // Greedy: a run 5-7 of hearts and the eights would meld 42, the finder keeps 39.
    {"5H 6H 7H 8H 5S 5C 8S 8C", "Set:5H 5S 5C|Set:8H 8S 8C", "6H 7H", "6H 7H 5H 5S 5C 8H 8S 8C", 26,
     39},
    {"AS AC AD AH 2S 3S", "Run:AS 2S 3S|Set:AC AD AH", "", "AS 2S 3S AC AD AH", 9, 4},
    {"AH 2H 3H", "Run:AH 2H 3H", "", "AH 2H 3H", 6, 6},
    {"QH KH AH", "", "QH KH AH", "QH KH AH", 0, 0},
    {"9D TD", "", "9D TD", "9D TD", 0, 0},
    {"JC 4C AC 7C 2C TC 3C 9C 6C 8C 5C", "Run:AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC", "",
     "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC", 65, 65},
    // Free cards keep their child order in front of the melds, melds in the order found.
    {"KS 9H 2D TH 5C JH 4D 4S 4H", "Run:9H TH JH|Set:4D 4H 4S", "KS 2D 5C",
     "KS 2D 5C 9H TH JH 4D 4H 4S", 41, 41},
    // Runs first meets a set in suit order (sets first would meet it in child order).
    {"8S 8D 8C 2H", "Set:8C 8D 8S", "2H", "2H 8C 8D 8S", 24, 24},
    // A run may take a card that a set wanted.
    {"8S 8D 8C 9C TC", "Run:8C 9C TC", "8S 8D", "8S 8D 8C 9C TC", 27, 24},
};

// Adds nothing to the parameterised base; it gives the suite its name and turns each row of the
// table into a test of its own.
class MeldFinderWorkedHandTest : public ::testing::TestWithParam<FinderCase> {};

TEST_P(MeldFinderWorkedHandTest, MeldsScoresBothWaysAndLaysTheHandOut) {
    const FinderCase& c = GetParam();
    HandTestScene table;
    Hand* hand = table.MakeHand(c.hand);
    const std::vector<Card*> cards = hand->GetCardsFromZone();
    EXPECT_EQ(hand->FindSequencesByColorFirst(cards), c.runsFirst) << c.hand;
    // Starts with the first pass's melds still in the hand, and must score as if they were not
    // there.
    EXPECT_EQ(hand->FindSequencesByValueFirst(cards), c.setsFirst) << c.hand;

    hand->AutomaticFindSequences();

    EXPECT_EQ(Melds(*hand), c.melds) << c.hand;
    EXPECT_EQ(DeadwoodInChildOrder(*hand), c.deadwood) << c.hand;
    EXPECT_EQ(HandTestScene::Order(*hand), c.orderAfter) << c.hand;
    for (size_t i = 0; i < hand->sequencesList.size(); ++i) {
        const CardsSequence& meld = *hand->sequencesList[i];
        EXPECT_EQ(meld.sequenceColor(), Constants::sequenceColors[i]) << c.hand;
        for (const Card* card : meld.cardsInSequence()) {
            EXPECT_EQ(card->inSequence(), &meld);
            EXPECT_EQ(card->sequenceIndicatorColor(), Constants::sequenceColors[i]);
        }
    }
    // Cards melded by an earlier pass must lose their colour again. With 8S 8D 8C 9C TC, sets
    // first colours the three eights, then the run wins with 27 against 24 and leaves 8S and 8D
    // free.
    for (const Card* card : hand->GetNotSequencedCards())
        EXPECT_EQ(card->sequenceIndicatorColor(), Constants::invisibleColor) << c.hand;
}

// Each case is named after its hand in child order ("7H_8H_9H_7S_7C").
INSTANTIATE_TEST_SUITE_P(WorkedHands, MeldFinderWorkedHandTest, ::testing::ValuesIn(kFinderCases),
                         [](const auto& info) {
                             std::string name = info.param.hand;
                             // GoogleTest does not accept spaces in parameter names. Names must
                             // also be unique within the suite, so no two rows may hold the same
                             // hand in the same order.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(MeldFinderTest, ThreeMeldsTakeTheFirstThreeColours) {
    HandTestScene table;
    Hand* hand = table.MakeHand("AC 2C 3C 5D 6D 7D 9H TH JH");
    hand->AutomaticFindSequences();
    ASSERT_EQ(hand->sequencesList.size(), 3u);
    // Written out as numbers instead of read from Constants, so that an edited colour table is
    // noticed.
    const engine::Color expected[] = {{76 / 255.f, 179 / 255.f, 221 / 255.f, 1},
                                      {84 / 255.f, 176 / 255.f, 85 / 255.f, 1},
                                      {232 / 255.f, 222 / 255.f, 0, 1}};
    for (size_t i = 0; i < 3; ++i) {
        const engine::Color got = hand->sequencesList[i]->sequenceColor();
        EXPECT_FLOAT_EQ(got.r, expected[i].r);
        EXPECT_FLOAT_EQ(got.g, expected[i].g);
        EXPECT_FLOAT_EQ(got.b, expected[i].b);
        EXPECT_FLOAT_EQ(got.a, 1.0f);
    }
}

TEST(MeldFinderTest, ScoresOfTheHand) {
    HandTestScene table;
    Hand* hand = table.MakeHand("KC 9H TD TH KH JH 3S");
    hand->AutomaticFindSequences();
    EXPECT_EQ(Melds(*hand), "Run:9H TH JH");
    EXPECT_EQ(hand->GetSequencesScore(), 29);
    EXPECT_EQ(hand->GetDeadwoodScore(), 10 + 10 + 10 + 3);
    EXPECT_EQ(HandTestScene::Codes(hand->GetSequencedCards()), "9H TH JH");
    // The ten comes after both kings although all three score 10: the order goes by rank, and
    // equal ranks keep their child order.
    EXPECT_EQ(HandTestScene::Codes(hand->GetNotSequencedCards()), "KC KH TD 3S");
}

TEST(MeldFinderTest, NotSequencedCardsAreHighestFirstAndStable) {
    HandTestScene table;
    Hand* hand = table.MakeHand("KC TD KH");
    hand->AutomaticFindSequences();
    EXPECT_EQ(HandTestScene::Codes(hand->GetNotSequencedCards()), "KC KH TD");
}

TEST(MeldFinderTest, AHandNotStartedIsLeftAlone) {
    HandTestScene table;
    Hand* hand = table.MakeHand("9S 7H 8H 6H KD", /*started=*/false);
    // 6H 7H 8H would be a run, so the empty list below shows that the search did not take place at
    // all.
    hand->AutomaticFindSequences();
    hand->ChangeSortingType(SortingMethod::Colors);
    hand->SortCards();
    EXPECT_TRUE(hand->sequencesList.empty());
    EXPECT_EQ(hand->GetSequencedCards().size(), 0u);
    EXPECT_EQ(HandTestScene::Order(*hand), "9S 7H 8H 6H KD");
    EXPECT_EQ(hand->sortingMethod, SortingMethod::Colors) << "the choice is still kept";
}

TEST(MeldFinderTest, MeldsOnTheLeftComeFirst) {
    HandTestScene table;
    Hand* hand = table.MakeHand("KS 7H 2D 8H 9H");
    hand->sequenceHorizontalPosition = SequenceHorizontalPosition::Left;
    hand->AutomaticFindSequences();
    EXPECT_EQ(HandTestScene::Order(*hand), "7H 8H 9H KS 2D");
}

TEST(MeldFinderTest, SortingPutsFreeCardsInFrontOfTheMelds) {
    struct Case {
        SortingMethod method;
        std::string order;
    };
    // 7H 8H 9H and the queens are melds, so the sort moves KS, 2D, 5C and 3C. Values orders them
    // by rank, Colors by suit first (clubs, diamonds, spades) and then by rank. None leaves the
    // whole hand as it was, with not even the melds gathered.
    const Case cases[] = {
        {SortingMethod::Values, "2D 3C 5C KS 7H 8H 9H QD QH QS"},
        {SortingMethod::Colors, "3C 5C 2D KS 7H 8H 9H QD QH QS"},
        {SortingMethod::None, "QD KS 7H 2D QS 5C 8H 9H QH 3C"},
    };
    for (const Case& c : cases) {
        HandTestScene table;
        Hand* hand = table.MakeHand("QD KS 7H 2D QS 5C 8H 9H QH 3C");
        // No search is called beforehand: changing the method is enough to find the melds and lay
        // the cards out.
        hand->ChangeSortingType(c.method);
        EXPECT_EQ(hand->sortingMethod, c.method);
        EXPECT_EQ(HandTestScene::Order(*hand), c.order) << ToString(c.method);
    }
}

TEST(MeldFinderTest, OtherChildrenAreNoCardsAndStayInFront) {
    HandTestScene table;
    Hand* hand = table.MakeHand("7H 8H");
    table.scene.CreateGameObject("placeholder", &hand->transform());
    table.MakeCards("9H KC", &hand->transform());
    hand->AutomaticFindSequences();
    EXPECT_EQ(HandTestScene::Order(*hand), "KC 7H 8H 9H");
    // Order skips children that are no cards, so the placeholder has to be looked up directly. It
    // began between 8H and 9H and ends in front because the cards were moved behind it.
    EXPECT_EQ(hand->transform().GetChild(0)->gameObject().name(), "placeholder");
}

TEST(MeldFinderTest, BotsMeasureAPileCardAndRestoreTheRealMelds) {
    HandTestScene table;
    Hand* hand = table.MakeHand("7H 8H 5S 5C");
    engine::GameObject* pile = table.scene.CreateGameObject("DiscardPile");
    Card* pileCard = table.MakeCards("9H", &pile->transform()).at(0);
    hand->AutomaticFindSequences();
    EXPECT_TRUE(hand->sequencesList.empty());

    std::vector<Card*> withPileCard = hand->GetCardsFromZone();
    // Added to a copy of the card list; the pile card stays a child of the pile while the search
    // melds it with the hand's cards.
    withPileCard.push_back(pileCard);
    EXPECT_EQ(hand->FindSequencesByColorFirst(withPileCard), 24);
    EXPECT_EQ(pileCard->inSequence(), hand->sequencesList.at(0).get());
    // Gathering the melds never pulls a card out of another container.
    hand->SortDeckBySequences();
    EXPECT_EQ(pileCard->transform().parent(), &pile->transform());

    // Searches the hand's own four cards again. Dissolving the trial meld must also clear the mark
    // and colour on the pile card, which is not among the cards searched this time.
    hand->AutomaticFindSequences();
    EXPECT_TRUE(hand->sequencesList.empty());
    EXPECT_EQ(pileCard->inSequence(), nullptr);
    EXPECT_EQ(pileCard->sequenceIndicatorColor(), Constants::invisibleColor);
}

TEST(MeldFinderTest, ResetLocksAndDissolves) {
    HandTestScene table;
    Hand* hand = table.MakeHand("7H 8H 9H 2C");
    // Unlocked first, so that the lock found after the reset is the reset's doing.
    hand->UnlockZone();
    hand->AutomaticFindSequences();
    // Taken before the reset, because afterwards the hand has no melds to list. The cards point at
    // their meld, so a pointer left uncleared would outlive the meld it refers to.
    const std::vector<Card*> melded = hand->GetSequencedCards();
    ASSERT_EQ(melded.size(), 3u);

    hand->ResetState();

    EXPECT_FALSE(hand->gameIsStarted);
    EXPECT_TRUE(hand->isLocked());
    EXPECT_TRUE(hand->sequencesList.empty());
    for (const Card* card : melded) EXPECT_EQ(card->inSequence(), nullptr);
}

TEST(MeldFinderTest, TheHandRegistersAndResetsBeforeItsFirstFrame) {
    HandTestScene table;
    Hand* hand = table.MakeHand("7H 8H 9H");
    // Three cards and the hand itself.
    EXPECT_EQ(ResettableRegistry::Registered(table.scene).size(), 4u);
    table.scene.Step(1.0f / 60);
    // The first frame undoes the started flag that MakeHand set. A test that steps the scene and
    // then needs a running hand has to set the flag again.
    EXPECT_FALSE(hand->gameIsStarted);
    EXPECT_TRUE(hand->isLocked());
}

TEST(MeldFinderTest, SearchingTheCardsOfAMeldTheSearchReplaces) {
    HandTestScene table;
    Hand* hand = table.MakeHand("7H 8H 9H 2C");
    hand->AutomaticFindSequences();
    // The list handed in belongs to a meld that the search dissolves first.
    EXPECT_EQ(hand->FindSequencesByValueFirst(hand->sequencesList.at(0)->cardsInSequence()), 24);
    // 7 + 8 + 9 make the 24 points: the cards must still be readable after their old meld is gone,
    // and they form the same run anew.
    EXPECT_EQ(Melds(*hand), "Run:7H 8H 9H");
}

TEST(MeldFinderTest, ALongListReusesTheColoursInsteadOfReadingPastThem) {
    HandTestScene table;
    Hand* hand = table.MakeHand("");
    const std::vector<Card*> deck = table.MakeCards("AC 2C 3C AD 2D 3D AH 2H 3H AS 2S 3S 5C 6C 7C");
    // The list is searched as given, although the hand itself is empty. Four runs of ace to three
    // give 6 points each and 5C 6C 7C gives 18, 42 in all.
    EXPECT_EQ(hand->FindSequencesByColorFirst(deck), 4 * 6 + 18);
    ASSERT_EQ(hand->sequencesList.size(), 5u);
    // There are four colours, so the fifth meld, at index 4, wraps round to the first.
    EXPECT_EQ(hand->sequencesList[4]->sequenceColor(), Constants::sequenceColors[0]);
}

// ---- the hand against the rules core -------------------------------------------------------

std::string CoreMelds(const std::vector<CardFace>& faces, const rules::MeldSplit& split) {
    // Writes the core's result in the same form as Melds, so that the two compare as text. The
    // split holds positions, not cards, so `faces` must be the very list that was searched.
    std::string out;
    for (const rules::Meld& meld : split.Melds()) {
        if (!out.empty()) out += '|';
        std::string codes;
        for (const uint8_t position : split.MeldCards(meld))
            codes += (codes.empty() ? "" : " ") + rules::FaceCode(faces[position]);
        out += ToString(meld.type) + ":" + codes;
    }
    return out;
}

TEST(MeldFinderTest, TheHandFindsWhatTheRulesFindOnRandomHands) {
    // A fixed seed repeats the same hands on each run with the same standard library; std::shuffle
    // may order them differently under another one.
    std::mt19937 generator(1234567);
    std::vector<CardFace> deck;
    for (int32_t number = 0; number < RuleConstants::DECK_SIZE; ++number)
        deck.push_back(*rules::FaceOfNumber(number));

    for (int round = 0; round < 400; ++round) {
        // Narrow decks give many melds; full decks give the ordinary mix.
        std::vector<CardFace> pool = deck;
        if (round % 2 == 0) {
            // From 1 to 8, so the six ranks kept never pass the king: 8 keeps eight to king. That
            // leaves 24 cards, more than the largest hand drawn below.
            const int lowest = static_cast<int>(generator() % 8) + 1;
            std::erase_if(pool, [&](const CardFace& f) {
                const int rank = static_cast<int>(f.value);
                return rank < lowest || rank > lowest + 5;
            });
        }
        std::shuffle(pool.begin(), pool.end(), generator);
        // Between 3 and 11 cards, from the smallest possible meld to a full hand with its drawn
        // card.
        const size_t count = std::min<size_t>(pool.size(), 3 + generator() % 9);
        const std::vector<CardFace> faces(pool.begin(), pool.begin() + static_cast<long>(count));
        std::string codes;
        for (const CardFace& face : faces) codes += rules::FaceCode(face) + " ";

        rules::MeldSplit runs, sets, chosen;
        rules::FindMeldsOnePass(faces, rules::MeldPass::RunsFirst, runs);
        rules::FindMeldsOnePass(faces, rules::MeldPass::SetsFirst, sets);
        rules::FindMelds(faces, chosen);
        std::string deadwood;
        for (const uint8_t position : chosen.Deadwood())
            deadwood += (deadwood.empty() ? "" : " ") + rules::FaceCode(faces[position]);
        // The expected child order, with melds on the right: deadwood in its dealt order, then the
        // melds as the core lists them.
        std::string order = deadwood;
        for (const rules::Meld& meld : chosen.Melds())
            for (const uint8_t position : chosen.MeldCards(meld))
                order += (order.empty() ? "" : " ") + rules::FaceCode(faces[position]);

        HandTestScene table;
        Hand* hand = table.MakeHand(codes);
        const std::vector<Card*> cards = hand->GetCardsFromZone();
        // Points and melds are checked pass by pass, since the second pass overwrites the melds of
        // the first. A mismatch ends the test at once and prints the hand.
        ASSERT_EQ(hand->FindSequencesByColorFirst(cards), runs.meldedPoints) << codes;
        ASSERT_EQ(Melds(*hand), CoreMelds(faces, runs)) << codes;
        ASSERT_EQ(hand->FindSequencesByValueFirst(cards), sets.meldedPoints) << codes;
        ASSERT_EQ(Melds(*hand), CoreMelds(faces, sets)) << codes;

        hand->AutomaticFindSequences();
        ASSERT_EQ(Melds(*hand), CoreMelds(faces, chosen)) << codes;
        ASSERT_EQ(DeadwoodInChildOrder(*hand), deadwood) << codes;
        ASSERT_EQ(HandTestScene::Order(*hand), order) << codes;
        ASSERT_EQ(hand->GetDeadwoodScore(), chosen.deadwoodPoints) << codes;
    }
}

}  // namespace

/*
 * Checks a card's life from creation to destruction, and the tables that name and build the deck.
 * A card's number is read from its object's name, and the creation step also resets the card and
 * enters it in the scene's registry. Melds and cards refer to each other, so the tests look at
 * both sides: a reset or copied card must be in no meld, and a meld must not keep a card that is
 * gone. The last tests tie template names, ids and two-letter codes together for the 52 cards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardTemplates.h"
#include "table/CardsSequence.h"
#include "table/ResettableRegistry.h"
#include "tests/table/HandTestScene.h"

namespace {

using engine::LogLevel;

// A card object named `name`, with a meld bar and its pictures so that only the id can log.
Card* MakeNamedCard(engine::Scene& scene, const std::string& name) {
    // The pictures and the ColorBar child have to be there before the Card component is added,
    // because adding it runs the creation step, which already resets the card and its bar. The
    // face is the seven of hearts whatever the name says, so a test can vary the name alone.
    CardTemplates::RegisterCardSprites(CardValue::Seven, CardColor::hearts);
    engine::GameObject* object = scene.CreateGameObject(name);
    scene.CreateGameObject("ColorBar", &object->transform())->AddComponent<engine::Image>();
    return object->AddComponent<Card>(CardValue::Seven, CardColor::hearts);
}

// A failed read leaves the id at 0, which is also the right id for "00", so the error log and not
// the id tells the two apart. The names starting with "7_", "-7" and " 7" are ones a lenient
// number parser would take; here both characters must be digits.
TEST(CardTest, IdComesFromTheFirstTwoCharactersOfTheName) {
    struct Case {
        std::string name;
        int32_t id;
        bool fails;
    };
    const Case cases[] = {
        {"07_clubs_Eight", 7, false},
        {"51_spades_King", 51, false},
        {"00", 0, false},
        {"A", 0, true},
        {"", 0, true},
        {"x7_clubs_Eight", 0, true},
        {"7_clubs", 0, true},
        {"-7_clubs", 0, true},
        {" 7_clubs", 0, true},
    };
    for (const Case& c : cases) {
        engine::Scene scene;
        engine::LogCapture log;
        const Card* card = MakeNamedCard(scene, c.name);
        EXPECT_EQ(card->cardID(), c.id) << c.name;
        const auto errors = log.Texts(LogLevel::Error);
        if (!c.fails) {
            EXPECT_TRUE(errors.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.name;
        const std::string prefix = "get cardID error " + c.name + " and error = ";
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the prefix. The size check after it makes sure that a reason follows.
        EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
        EXPECT_GT(errors[0].size(), prefix.size()) << "the failure text is missing";
    }
}

TEST(CardTest, PointsAreTheRankHeldToOneToTen) {
    const std::pair<CardValue, int32_t> cases[] = {
        {CardValue::Ace, 1},  {CardValue::Two, 2},   {CardValue::Five, 5},   {CardValue::Nine, 9},
        {CardValue::Ten, 10}, {CardValue::Jack, 10}, {CardValue::Queen, 10}, {CardValue::King, 10},
    };
    for (const auto& [value, points] : cases) {
        // The card is built without an object or a scene, since its points come from its value
        // alone. Jack, Queen and King count 10, like the Ten.
        EXPECT_EQ(Card(value, CardColor::spades).GetCardPointsValue(), points) << ToString(value);
    }
}

TEST(CardTest, MarkerColourNeedsAMarker) {
    engine::Scene scene;
    engine::LogCapture log;
    Card* marked = MakeNamedCard(scene, "07_clubs_Eight");
    marked->SetSequenceIndicatorColor(Constants::sequenceColors[1]);
    EXPECT_EQ(marked->sequenceIndicatorColor(), Constants::sequenceColors[1]);
    EXPECT_TRUE(log.Lines().empty());

    CardTemplates::RegisterCardSprites(CardValue::Nine, CardColor::clubs);
    engine::GameObject* bare = scene.CreateGameObject("08_clubs_Nine");
    Card* unmarked = bare->AddComponent<Card>(CardValue::Nine, CardColor::clubs);
    // The creation step's reset already tried to clear the marker.
    EXPECT_EQ(log.Count("SetSequenceIndicatorColor -- null value!"), 1);
    // The bare card has no ColorBar child. Setting a colour logs once more, taking the count from
    // 1 to 2, and changes nothing: the getter goes on answering the invisible colour.
    unmarked->SetSequenceIndicatorColor(Constants::sequenceColors[0]);
    EXPECT_EQ(log.Count("SetSequenceIndicatorColor -- null value!"), 2);
    EXPECT_FALSE(unmarked->hasSequenceIndicator());
    EXPECT_EQ(unmarked->sequenceIndicatorColor(), Constants::invisibleColor);
}

TEST(CardTest, CreationRegistersAndResetsAndDestructionUnregisters) {
    engine::Scene scene;
    Card* card = MakeNamedCard(scene, "07_clubs_Eight");
    EXPECT_TRUE(card->isReversed());
    const auto registered = ResettableRegistry::Registered(scene);
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0], card);
    card->RegisterResetable();  // no duplicates
    EXPECT_EQ(ResettableRegistry::Registered(scene).size(), 1u);

    // The check waits for the flush, which carries the destruction out. An entry left in the
    // registry after that would refer to a card that no longer exists.
    scene.Destroy(&card->gameObject());
    scene.FlushDestroyed();
    EXPECT_TRUE(ResettableRegistry::Registered(scene).empty());
}

TEST(CardTest, ResetDissolvesTheWholeMeldOfTheCard) {
    HandTestScene table;
    Hand* hand = table.MakeHand("7H 8H 9H 2C");
    hand->AutomaticFindSequences();
    // Copied out first, as the test needs the cards after the meld has let them go. meld[1] is 8H:
    // resetting this one card must free 7H and 9H too.
    const std::vector<Card*> meld = hand->sequencesList.at(0)->GetCardsOfThisSequence();
    // Turned face up beforehand, so that the reversed check at the end can pass only through the
    // reset.
    meld[1]->SetIsReversed(false);

    meld[1]->ResetState();

    for (const Card* card : meld) {
        EXPECT_EQ(card->inSequence(), nullptr) << CardCode::Format(*card);
        EXPECT_EQ(card->sequenceIndicatorColor(), Constants::invisibleColor);
    }
    EXPECT_TRUE(meld[1]->isReversed());
    EXPECT_EQ(meld[1]->previousParent(), &hand->gameObject());
}

TEST(CardTest, ACopyOfAMeldedCardIsInNoMeld) {
    HandTestScene table;
    Hand* hand = table.MakeHand("7H 8H 9H");
    hand->AutomaticFindSequences();
    Card* original = hand->GetCardsFromZone()[0];
    CardsSequence* meld = original->inSequence();
    ASSERT_NE(meld, nullptr);

    // The copy goes through the creation step, and that step resets, which dissolves the meld a
    // card belongs to. The copy must therefore be without the meld pointer before it is reset;
    // otherwise making it would break up the original's meld.
    engine::GameObject* copyObject = table.scene.Instantiate(original->gameObject());
    const Card* copy = copyObject->GetComponent<Card>();

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->inSequence(), nullptr);
    EXPECT_EQ(copy->cardID(), original->cardID());
    EXPECT_EQ(copy->cardValue, original->cardValue);
    // The copy's creation step must not have dissolved the original's meld.
    EXPECT_EQ(original->inSequence(), meld);
    EXPECT_EQ(meld->cardsInSequence().size(), 3u);
}

TEST(CardTest, ADestroyedCardLeavesItsMeld) {
    HandTestScene table;
    Hand* hand = table.MakeHand("7H 8H 9H");
    hand->AutomaticFindSequences();
    Card* middle = hand->GetCardsFromZone()[1];
    // Borrowed from the hand, which keeps the meld in sequencesList while its cards go one by one.
    const CardsSequence* meld = hand->sequencesList.at(0).get();

    table.scene.Destroy(&middle->gameObject());
    table.scene.FlushDestroyed();

    // The two cards left stay listed although 7H and 9H alone form no run. The score is counted
    // from what remains, 7 + 9 = 16.
    EXPECT_EQ(HandTestScene::Codes(meld->cardsInSequence()), "7H 9H");
    EXPECT_EQ(meld->GetSequenceDeadwoodScore(), 16);

    // A dissolved meld keeps its list, and still must not keep a card that is gone.
    Card* seven = meld->cardsInSequence()[0];
    // After this reset the card no longer points at the meld, while the meld still lists it.
    // Destroying the card must still remove that entry, so the removal can't rely on inSequence.
    seven->ResetState();
    ASSERT_EQ(meld->cardsInSequence().size(), 2u);
    table.scene.Destroy(&seven->gameObject());
    table.scene.FlushDestroyed();
    EXPECT_EQ(HandTestScene::Codes(meld->cardsInSequence()), "9H");
}

// A template's number is 13 times the place of its suit plus the place of its rank, both from 0,
// with the suits in the order clubs, diamonds, hearts, spades. The Jack of hearts is 2 * 13 + 10 =
// 36.
TEST(CardTemplatesTest, FiftyTwoTemplatesNamedByNumberSuitAndRank) {
    const auto& all = CardTemplates::All();
    ASSERT_EQ(all.size(), 52u);
    EXPECT_EQ(all[0].name, "00_clubs_Ace");
    EXPECT_EQ(all[12].name, "12_clubs_King");
    EXPECT_EQ(all[13].name, "13_diamonds_Ace");
    EXPECT_EQ(all[36].name, "36_hearts_Jack");
    EXPECT_EQ(all[51].name, "51_spades_King");
    // The zero in front of the numbers below 10 makes the order by text the same as the order by
    // number.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const auto& a, const auto& b) { return a.name < b.name; }));
}

TEST(CardTemplatesTest, CardObjectsCarryTheirTemplate) {
    engine::Scene scene;
    engine::GameObject* pool = scene.CreateGameObject("Pool");
    engine::LogCapture log;
    const std::vector<Card*> cards = CardTemplates::CreateCardObjects(scene, &pool->transform());

    ASSERT_EQ(cards.size(), 52u);
    EXPECT_EQ(pool->transform().childCount(), 52);
    std::set<std::string> codes;
    for (size_t i = 0; i < cards.size(); ++i) {
        const Card& card = *cards[i];
        // Ids come from names, so the card at place i has id i as long as the templates stay in
        // numbered order.
        const auto& tmpl = CardTemplates::All()[i];
        EXPECT_EQ(card.cardID(), static_cast<int32_t>(i));
        EXPECT_EQ(card.gameObject().name(), tmpl.name);
        EXPECT_EQ(card.cardValue, tmpl.value);
        EXPECT_EQ(card.cardColor, tmpl.color);
        EXPECT_TRUE(card.hasSequenceIndicator());
        codes.insert(CardCode::Format(card));
    }
    // Fifty-two different codes mean that no face occurs twice. The empty log shows that no card
    // failed to read its number or missed its bar while being created.
    EXPECT_EQ(codes.size(), 52u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(CardCodeTest, EveryCardRoundTripsThroughItsCode) {
    for (const auto& tmpl : CardTemplates::All()) {
        const std::string code = CardCode::Format(tmpl.value, tmpl.color);
        const auto face = CardCode::Parse(code);
        ASSERT_TRUE(face.has_value()) << code;
        EXPECT_EQ(*face, (CardFace{tmpl.value, tmpl.color})) << code;
    }
    EXPECT_EQ(CardCode::Format(CardValue::Ten, CardColor::hearts), "TH");
    EXPECT_EQ(CardCode::Format(CardValue::Ace, CardColor::clubs), "AC");
    // Parse takes lower case as well, while Format writes capitals.
    EXPECT_EQ(CardCode::Parse("qs"), (CardFace{CardValue::Queen, CardColor::spades}));
}

TEST(CardCodeTest, RejectsAnythingButTwoKnownLetters) {
    // The ten is written T, so 10H is refused for its length and 1H for its rank. H7 has a known
    // rank and suit, but the rank must come first.
    for (const char* code : {"", "7", "1H", "7X", "77H", "10H", " 7H", "H7", "0S"})
        EXPECT_FALSE(CardCode::Parse(code).has_value()) << "'" << code << "'";
}

}  // namespace

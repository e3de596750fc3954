// Layoffs after a knock, on the real table: each of the defender's deadwood cards that fits one
// of the knocker's melds flies over and joins it, in one pass, at the end of the meld it fits;
// the defender's deadwood is scored without them, so an undercut is decided on what is left.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Transform.h"
#include "players/Player.h"
#include "scoring/RoundResult.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardsSequence.h"
#include "tests/support/TableHarness.h"

namespace {

using Codes = std::vector<std::string>;

// Where a laid-off card must stand in the knocker's meld row once it has joined.
enum class Place {
    AfterRunTop,     // `card` directly after `neighbour`
    BeforeRunStart,  // `card` directly before `neighbour`
    BeforeSetFirst,  // `card` directly before the first card of `neighbour`'s set
    // With the first meld of the row that it fits: after a run's top, before a set's first card.
    FirstFittingMeld,
};

struct Placement {
    std::string card;
    Place place;
    std::string neighbour;
};

struct LayoffCase {
    const char* name;
    Codes human;  // the knocker; KD is the free card it discards
    Codes bot;
    Codes laidOff;
    Codes defenderDeadwoodLeft;
    std::vector<Placement> placements;
    bool humanWins;
    int winnerDeadwood;
    int loserDeadwood;
    int roundPoints;
};

int IndexOf(const Codes& codes, const std::string& code) {
    const auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

// The first of `melds` (in row order) that `card` fits.
const CardsSequence* FirstFitting(const std::vector<const CardsSequence*>& melds,
                                  const Card* card) {
    for (const CardsSequence* meld : melds) {
        Card* fitted = nullptr;
        if (meld->TryFitThisCardToSequence(card, fitted)) return meld;
    }
    return nullptr;
}

void ExpectPlaced(TableHarness& t, const Codes& row, const Placement& p,
                  const std::vector<const CardsSequence*>& melds) {
    SCOPED_TRACE("placing " + p.card);
    const int card = IndexOf(row, p.card);
    ASSERT_GE(card, 0);
    std::string neighbour = p.neighbour;
    bool after = p.place == Place::AfterRunTop;
    if (p.place == Place::BeforeSetFirst || p.place == Place::FirstFittingMeld) {
        const CardsSequence* meld = p.place == Place::FirstFittingMeld
                                        ? FirstFitting(melds, t.CardOf(p.card))
                                        : t.CardOf(p.neighbour)->inSequence();
        ASSERT_NE(meld, nullptr);
        after = p.place == Place::FirstFittingMeld && meld->sequenceType() == TypeOfSequence::Run;
        const Card* end = after ? meld->cardsInSequence().back() : meld->cardsInSequence().front();
        neighbour = CardCode::Format(*end);
    }
    EXPECT_EQ(card, IndexOf(row, neighbour) + (after ? 1 : -1)) << "next to " << neighbour;
}

}  // namespace

TEST(RoundEndLayoffTest, TheDefenderLaysOffOntoTheKnockersMelds) {
    // clang-format off
    const LayoffCase cases[] = {
        // name, human, bot, laid off, defender's deadwood left, placements,
        //   human wins, winner's and loser's deadwood, points
        {"both ends of a run, once each",
         {"5S", "6S", "7S", "2H", "3H", "4H", "QD", "QC", "QH", "AC", "KD"},
         {"3C", "4C", "5C", "6C", "JD", "JH", "JC", "4S", "8S", "9S"},
         {"4S", "8S"}, {"9S"},
         {{"4S", Place::BeforeRunStart, "5S"}, {"8S", Place::AfterRunTop, "7S"}},
         true, 1, 9, 8},
        {"the fourth card of a set goes before its first",
         {"7C", "7D", "7H", "2S", "3S", "4S", "QD", "QC", "QH", "AC", "KD"},
         {"9H", "TH", "JH", "4D", "5D", "6D", "7S", "2C", "9C", "5H"},
         {"7S"}, {"9C", "5H", "2C"},
         {{"7S", Place::BeforeSetFirst, "7C"}},
         true, 1, 16, 15},
        {"a card that fits a set and a run goes to the first of them in the row",
         {"8C", "8D", "8H", "5S", "6S", "7S", "2H", "3H", "4H", "AC", "KD"},
         {"8S", "9D", "TD", "JD", "3C", "4C", "5C", "2D", "KS", "6H"},
         {"8S"}, {"KS", "6H", "2D"},
         {{"8S", Place::FirstFittingMeld, ""}},
         true, 1, 18, 17},
        {"the undercut is decided on the deadwood left after the layoffs",
         {"5S", "6S", "7S", "2H", "3H", "4H", "QD", "QC", "QH", "5C", "KD"},
         {"8D", "9D", "TD", "JD", "KC", "KS", "KH", "8S", "2C", "AD"},
         {"8S"}, {"2C", "AD"},
         {{"8S", Place::AfterRunTop, "7S"}},
         false, 3, 5, 27},
    };
    // clang-format on
    for (const LayoffCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableHarness t({.roundEnd = true});
        t.Arrange(c.human, c.bot);
        if (::testing::Test::HasFatalFailure()) return;
        t.DeclareAs(Declare::Knock);
        ASSERT_TRUE(t.PlayRoundEnd());

        const RoundResult& r = t.results.front();
        Codes laidOff;
        for (const Card* card : r.layoffCards) laidOff.push_back(CardCode::Format(*card));
        EXPECT_EQ(laidOff, c.laidOff);
        EXPECT_EQ(r.humanWon, c.humanWins);
        EXPECT_EQ(r.winnerDeadwood, c.winnerDeadwood);
        EXPECT_EQ(r.loserDeadwood, c.loserDeadwood);
        EXPECT_EQ(r.roundPoints, c.roundPoints);

        // The knocker's meld row now holds the laid-off cards at their melds' ends; the
        // defender's deadwood row only what was left.
        const PlayerCardsArea& knocker = t.screen->playerCardsAreas[0];
        const PlayerCardsArea& defender = t.screen->playerCardsAreas[1];
        EXPECT_EQ(TableHarness::ChildCodes(defender.deadwoodArea->transform()),
                  c.defenderDeadwoodLeft);
        const Codes row = TableHarness::ChildCodes(knocker.meldArea->transform());
        EXPECT_EQ(row.size(), 9 + c.laidOff.size());
        const std::vector<const CardsSequence*> melds = knocker.meldArea->GetSequences();
        ASSERT_EQ(melds.size(), 3u);
        for (const Placement& p : c.placements) ExpectPlaced(t, row, p, melds);
        // Nothing of the flights is left over: no slot holder, no card outside the rows.
        EXPECT_EQ(t.scene.Find("LayoffPlaceholder"), nullptr);
        EXPECT_EQ(t.scene.FindObjectsOfType<Card>(true).size(), 52u);
    }
}

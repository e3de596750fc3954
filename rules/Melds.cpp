#include "rules/Melds.h"

#include <bit>

namespace rules {

namespace {

constexpr int kSuits = 4;
constexpr int kLowestRank = 1;
constexpr int kHighestRank = 13;
constexpr int kMinMeld = RuleConstants::MIN_NUMBER_OF_CARDS_IN_SEQUENCE;

// The list as bit masks. The finder's sorts put a run's cards next to each other by suit and
// rank, and a set's by rank; with distinct cards those neighbours are exactly the stretches of
// set bits of a suit's rank mask and the suits of one rank, so the passes read masks instead
// of sorting (a sort of eleven cards mispredicts most of its branches).
struct HandMasks {
    // Bit r: the rank r of that suit is in the list.
    std::array<uint16_t, kSuits> ranksOfSuit{};
    // Bit s: the suit s of that rank is in the list.
    std::array<uint8_t, kHighestRank + 1> suitsOfRank{};
    // The position in the list of each card present.
    std::array<std::array<uint8_t, kHighestRank + 1>, kSuits> position;
    // The positions of each rank's cards in list order: the order of a stable sort by rank.
    std::array<std::array<uint8_t, kSuits>, kHighestRank + 1> rankInListOrder;
    std::array<uint8_t, kHighestRank + 1> rankCount{};
    // Bit r: the list holds three cards or more of rank r.
    uint32_t setRanks = 0;
};

// The ranks of `ranks` that stand in a stretch of three or more consecutive ranks.
uint32_t RunMembers(uint32_t ranks) {
    const uint32_t starts = ranks & (ranks >> 1) & (ranks >> 2);
    return starts | (starts << 1) | (starts << 2);
}

// Whether the two passes can meld different points: only when a card could go to a run and to
// a set. Otherwise both take the same runs and the same sets, and runs first keeps the tie.
bool PassesCanDiffer(const HandMasks& hand) {
    if (hand.setRanks == 0) return false;
    for (const uint16_t ranks : hand.ranksOfSuit)
        if ((RunMembers(ranks) & hand.setRanks) != 0) return true;
    return false;
}

// The number of suits in a rank's four-bit mask (std::popcount is a library call on the
// baseline x86-64 target).
constexpr std::array<uint8_t, 16> kSuitCount{0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

int32_t RankPoints(int rank) {
    return rank < RuleConstants::MAX_POINTS_PER_CARD ? rank : RuleConstants::MAX_POINTS_PER_CARD;
}

// The masks, or false when the list is no list of distinct cards of the deck.
bool ReadHand(std::span<const CardFace> cards, HandMasks& hand) {
    if (cards.size() > kMaxMeldCards) return false;
    for (size_t i = 0; i < cards.size(); ++i) {
        const int rank = static_cast<int>(cards[i].value);
        const int suit = static_cast<int>(cards[i].color);
        if (rank < kLowestRank || rank > kHighestRank || suit < 0 || suit >= kSuits) return false;
        const auto bit = static_cast<uint16_t>(1u << rank);
        if ((hand.ranksOfSuit[suit] & bit) != 0) return false;
        hand.ranksOfSuit[suit] |= bit;
        hand.suitsOfRank[rank] = static_cast<uint8_t>(hand.suitsOfRank[rank] | (1u << suit));
        hand.position[suit][rank] = static_cast<uint8_t>(i);
        hand.rankInListOrder[rank][hand.rankCount[rank]++] = static_cast<uint8_t>(i);
        if (hand.rankCount[rank] == kMinMeld) hand.setRanks |= 1u << rank;
    }
    return true;
}

// Builds one split; `ranksOfSuit` and `suitsOfRank` are what is still free.
class PassBuilder {
public:
    PassBuilder(const HandMasks& hand, MeldSplit& out)
        : hand_(hand), out_(out), ranksOfSuit_(hand.ranksOfSuit), suitsOfRank_(hand.suitsOfRank) {}

    // Every free stretch of three or more consecutive ranks of one suit, suit by suit, each
    // ascending.
    void TakeRuns() {
        for (int suit = 0; suit < kSuits; ++suit) {
            uint32_t ranks = ranksOfSuit_[suit];
            if (RunMembers(ranks) == 0) continue;  // mostly: no three in a row
            while (ranks != 0) {
                const int low = std::countr_zero(ranks);
                const int length = std::countr_one(ranks >> low);
                if (length >= kMinMeld) TakeRun(suit, low, length);
                ranks &= ~(((1u << length) - 1u) << low);
            }
        }
    }

    // Every rank with three or more free cards, ascending; a set's cards in suit order, or in
    // list order when `listOrder` (what the sorts leave when sets are searched first).
    void TakeSets(bool listOrder) {
        // Only ranks with three cards in the whole list can hold a set.
        for (uint32_t ranks = hand_.setRanks; ranks != 0; ranks &= ranks - 1) {
            const int rank = std::countr_zero(ranks);
            const unsigned suits = suitsOfRank_[rank];
            if (kSuitCount[suits] < kMinMeld) continue;
            BeginMeld(TypeOfSequence::Set);
            if (listOrder) {
                // Every card of the rank is free: sets are searched first.
                for (int i = 0; i < hand_.rankCount[rank]; ++i)
                    Add(hand_.rankInListOrder[rank][i], rank);
            } else {
                for (int suit = 0; suit < kSuits; ++suit)
                    if ((suits & (1u << suit)) != 0) Add(hand_.position[suit][rank], rank);
            }
            for (int suit = 0; suit < kSuits; ++suit)
                if ((suits & (1u << suit)) != 0) Take(suit, rank);
            EndMeld();
        }
    }

private:
    void TakeRun(int suit, int low, int length) {
        BeginMeld(TypeOfSequence::Run);
        for (int rank = low; rank < low + length; ++rank) {
            Add(hand_.position[suit][rank], rank);
            Take(suit, rank);
        }
        EndMeld();
    }

    void BeginMeld(TypeOfSequence type) {
        Meld& meld = out_.melds[out_.meldCount];
        meld.type = type;
        meld.begin = out_.meldedCount;
        meld.colorIndex =
            static_cast<uint8_t>(out_.meldCount % RuleConstants::meldMarkerRgb.size());
    }

    void Add(uint8_t position, int rank) {
        out_.order[out_.meldedCount++] = position;
        out_.meldOf[position] = out_.meldCount;
        out_.meldedPoints += RankPoints(rank);
    }

    void Take(int suit, int rank) {
        ranksOfSuit_[suit] = static_cast<uint16_t>(ranksOfSuit_[suit] & ~(1u << rank));
        suitsOfRank_[rank] = static_cast<uint8_t>(suitsOfRank_[rank] & ~(1u << suit));
    }

    void EndMeld() { out_.melds[out_.meldCount++].end = out_.meldedCount; }

    const HandMasks& hand_;
    MeldSplit& out_;
    std::array<uint16_t, kSuits> ranksOfSuit_;
    std::array<uint8_t, kHighestRank + 1> suitsOfRank_;
};

void RunPass(std::span<const CardFace> cards, const HandMasks& hand, MeldPass pass,
             MeldSplit& out) {
    out.cardCount = static_cast<uint8_t>(cards.size());
    out.meldCount = 0;
    out.meldedCount = 0;
    out.meldedPoints = 0;
    out.deadwoodPoints = 0;
    out.pass = pass;
    for (size_t i = 0; i < cards.size(); ++i) out.meldOf[i] = kNoMeld;
    PassBuilder builder(hand, out);
    if (pass == MeldPass::RunsFirst) {
        builder.TakeRuns();
        builder.TakeSets(false);
    } else {
        builder.TakeSets(true);
        builder.TakeRuns();
    }
    // The deadwood in list order, after the melds.
    uint8_t next = out.meldedCount;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (out.meldOf[i] != kNoMeld) continue;
        out.order[next++] = static_cast<uint8_t>(i);
        out.deadwoodPoints += RankPoints(static_cast<int>(cards[i].value));
    }
}

}  // namespace

bool FindMeldsOnePass(std::span<const CardFace> cards, MeldPass pass, MeldSplit& out) {
    HandMasks hand;
    if (!ReadHand(cards, hand)) {
        out = MeldSplit{};
        return false;
    }
    RunPass(cards, hand, pass, out);
    return true;
}

bool FindMelds(std::span<const CardFace> cards, MeldSplit& out) {
    HandMasks hand;
    if (!ReadHand(cards, hand)) {
        out = MeldSplit{};
        return false;
    }
    RunPass(cards, hand, MeldPass::RunsFirst, out);
    if (!PassesCanDiffer(hand)) return true;
    MeldSplit setsFirst;
    RunPass(cards, hand, MeldPass::SetsFirst, setsFirst);
    // Runs first keeps a tie.
    if (setsFirst.meldedPoints > out.meldedPoints) out = setsFirst;
    return true;
}

int32_t MeldedPoints(std::span<const CardFace> cards) {
    MeldSplit split;
    FindMelds(cards, split);
    return split.meldedPoints;
}

}  // namespace rules

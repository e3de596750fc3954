#include "rules/OptimalMelds.h"

#include <bit>

namespace rules {

namespace {

constexpr int kSuits = 4;
constexpr int kRanks = 13;
constexpr int kDeck = RuleConstants::DECK_SIZE;
// Room for every meld of a hand: eleven cards of one suit hold 45 runs, and no mix of runs
// and sets of eleven cards holds more than that and a few sets.
constexpr size_t kMaxCandidates = 64;
constexpr uint8_t kNone = 0xFF;
constexpr CardMask kSuitRanks = (CardMask{1} << kRanks) - 1;

constexpr CardMask Bit(int number) {
    return CardMask{1} << number;
}

constexpr int32_t PointsOfNumber(int number) {
    const int rank = number % kRanks + 1;
    return rank < RuleConstants::MAX_POINTS_PER_CARD ? rank : RuleConstants::MAX_POINTS_PER_CARD;
}

int32_t PointsOf(CardMask cards) {
    int32_t points = 0;
    for (; cards != 0; cards &= cards - 1) points += PointsOfNumber(std::countr_zero(cards));
    return points;
}

struct Candidate {
    CardMask cards;
    int32_t points;
    TypeOfSequence type;
};

// Every meld the hand holds, filed under its lowest card. The search always decides the
// hand's lowest undecided card first, so it only ever needs the melds starting there. Each card
// heads a chain through the melds that start at it, the last added first: the longer runs of a
// start come first, which finds good arrangements early and cuts more.
class Candidates {
public:
    explicit Candidates(CardMask hand) {
        first_.fill(kNone);
        for (int suit = 0; suit < kSuits; ++suit) AddRuns(hand, suit);
        AddSets(hand);
    }

    uint8_t FirstAt(int number) const { return first_[static_cast<size_t>(number)]; }
    uint8_t Next(uint8_t index) const { return next_[index]; }
    const Candidate& operator[](uint8_t index) const { return melds_[index]; }

private:
    void Add(CardMask cards, TypeOfSequence type) {
        if (count_ == kMaxCandidates) return;  // not reached by a hand
        const auto lowest = static_cast<size_t>(std::countr_zero(cards));
        melds_[count_] = {cards, PointsOf(cards), type};
        next_[count_] = first_[lowest];
        first_[lowest] = count_;
        ++count_;
    }

    // The runs of one suit, from every rank that starts three in a row, every length.
    void AddRuns(CardMask hand, int suit) {
        const auto ranks = static_cast<uint32_t>((hand >> (suit * kRanks)) & kSuitRanks);
        for (uint32_t starts = ranks & (ranks >> 1) & (ranks >> 2); starts != 0;
             starts &= starts - 1) {
            const int start = std::countr_zero(starts);
            CardMask run = Bit(suit * kRanks + start) | Bit(suit * kRanks + start + 1);
            for (int rank = start + 2; rank < kRanks && (ranks & (1u << rank)) != 0; ++rank) {
                run |= Bit(suit * kRanks + rank);
                Add(run, TypeOfSequence::Run);
            }
        }
    }

    // The sets: every rank held in three suits or four.
    void AddSets(CardMask hand) {
        std::array<uint32_t, kSuits> ranks{};
        for (int suit = 0; suit < kSuits; ++suit)
            ranks[static_cast<size_t>(suit)] =
                static_cast<uint32_t>((hand >> (suit * kRanks)) & kSuitRanks);
        const auto [c, d, h, sp] = ranks;
        const uint32_t threeOrMore = (c & d & h) | (c & d & sp) | (c & h & sp) | (d & h & sp);
        for (uint32_t left = threeOrMore; left != 0; left &= left - 1) {
            const int rank = std::countr_zero(left);
            CardMask all = 0;
            for (int suit = 0; suit < kSuits; ++suit)
                if ((ranks[static_cast<size_t>(suit)] & (1u << rank)) != 0)
                    all |= Bit(suit * kRanks + rank);
            if ((c & d & h & sp & (1u << rank)) != 0)  // each three of the four
                for (CardMask rest = all; rest != 0; rest &= rest - 1)
                    Add(all & ~(rest & -rest), TypeOfSequence::Set);
            Add(all, TypeOfSequence::Set);
        }
    }

    // Only the first count_ melds are ever written or read: the tables are left uninitialised,
    // as clearing them would cost about as much as the search.
    std::array<Candidate, kMaxCandidates> melds_;
    std::array<uint8_t, kMaxCandidates> next_;
    std::array<uint8_t, kDeck> first_;
    uint8_t count_ = 0;
};

// Depth first over the lowest undecided card: in one of the melds starting there, or
// deadwood. A branch that could not meld more than the best so far even if every card left
// were melded is cut.
class Search {
public:
    explicit Search(const Candidates& candidates) : candidates_(candidates) {}

    void Run(CardMask hand) { Visit(hand, 0, PointsOf(hand), 0); }

    int32_t bestMelded() const { return bestMelded_; }
    const std::array<const Candidate*, kMaxMelds>& best() const { return best_; }
    size_t bestCount() const { return bestCount_; }

private:
    void Visit(CardMask undecided, int32_t melded, int32_t undecidedPoints, size_t depth) {
        if (melded + undecidedPoints <= bestMelded_) return;
        if (undecided == 0) {
            bestMelded_ = melded;
            best_ = path_;
            bestCount_ = depth;
            return;
        }
        const int lowest = std::countr_zero(undecided);
        for (uint8_t i = candidates_.FirstAt(lowest); i != kNone; i = candidates_.Next(i)) {
            const Candidate& meld = candidates_[i];
            if ((meld.cards & undecided) != meld.cards) continue;
            path_[depth] = &meld;
            Visit(undecided & ~meld.cards, melded + meld.points, undecidedPoints - meld.points,
                  depth + 1);
        }
        Visit(undecided & ~Bit(lowest), melded, undecidedPoints - PointsOfNumber(lowest), depth);
    }

    const Candidates& candidates_;
    std::array<const Candidate*, kMaxMelds> path_{};
    std::array<const Candidate*, kMaxMelds> best_{};
    size_t bestCount_ = 0;
    int32_t bestMelded_ = -1;
};

}  // namespace

bool ToCardMask(std::span<const CardFace> cards, CardMask& mask) {
    mask = 0;
    for (const CardFace& face : cards) {
        const int rank = static_cast<int>(face.value);
        const int suit = static_cast<int>(face.color);
        if (rank < 1 || rank > kRanks || suit < 0 || suit >= kSuits) return false;
        const CardMask bit = Bit(suit * kRanks + rank - 1);
        if ((mask & bit) != 0) return false;
        mask |= bit;
    }
    return true;
}

bool FindBestMelds(std::span<const CardFace> cards, BestMelds& out) {
    out = BestMelds{};
    CardMask hand = 0;
    if (cards.size() > kMaxBestMeldCards || !ToCardMask(cards, hand)) return false;
    const Candidates candidates(hand);
    Search search(candidates);
    search.Run(hand);
    CardMask melded = 0;
    for (size_t i = 0; i < search.bestCount(); ++i) {
        const Candidate& meld = *search.best()[i];
        out.melds[i] = {meld.type, meld.cards};
        melded |= meld.cards;
    }
    out.meldCount = static_cast<uint8_t>(search.bestCount());
    out.meldedPoints = search.bestMelded();
    out.deadwood = hand & ~melded;
    out.deadwoodPoints = PointsOf(out.deadwood);
    return true;
}

}  // namespace rules

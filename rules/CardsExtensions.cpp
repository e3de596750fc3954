/*
 * Orders and trims lists of card pointers and totals or tears down lists of melds. Both sorts go
 * through one stable helper that differs only in its key, and the copying versions sort a copy
 * with the in-place ones.
 */
#include "rules/CardsExtensions.h"

#include "rules/Card.h"

namespace {

// Insertion sort on precomputed keys: stable, allocation-free for a hand's handful of cards,
// and the finder sorts four times per search.
template <class Key>
void StableSortBy(std::vector<Card*>& cards, Key key) {
    constexpr size_t kSmall = 32;
    if (cards.size() > kSmall) {
        std::stable_sort(cards.begin(), cards.end(),
                         [&key](const Card* a, const Card* b) { return key(a) < key(b); });
        return;
    }
    // Each card's key is computed once; the size check above keeps every index within this array.
    int32_t keys[kSmall];
    for (size_t i = 0; i < cards.size(); ++i) {
        Card* card = cards[i];
        const int32_t cardKey = key(card);
        size_t j = i;
        // The strict comparison stops at an equal key, which keeps cards of equal key in their
        // incoming order.
        for (; j > 0 && keys[j - 1] > cardKey; --j) {
            keys[j] = keys[j - 1];
            cards[j] = cards[j - 1];
        }
        keys[j] = cardKey;
        cards[j] = card;
    }
}

constexpr auto kValueKey = [](const Card* card) { return static_cast<int32_t>(card->cardValue); };
constexpr auto kColorKey = [](const Card* card) {
    // Ranks end at 13, so a factor of 16 keeps suits apart: the hearts King gives 2 * 16 + 13 =
    // 45, the spades Ace 3 * 16 + 1 = 49.
    return static_cast<int32_t>(card->cardColor) * 16 + static_cast<int32_t>(card->cardValue);
};

}  // namespace

void CardsExtensions::SortCardsByValueInPlace(std::vector<Card*>& cards) {
    StableSortBy(cards, kValueKey);
}

void CardsExtensions::SortCardsByColorInPlace(std::vector<Card*>& cards) {
    StableSortBy(cards, kColorKey);
}

std::vector<Card*> CardsExtensions::SortCardsByValue(const std::vector<Card*>& cards) {
    std::vector<Card*> sorted = cards;
    SortCardsByValueInPlace(sorted);
    return sorted;
}

std::vector<Card*> CardsExtensions::SortCardsByColor(const std::vector<Card*>& cards) {
    std::vector<Card*> sorted = cards;
    SortCardsByColorInPlace(sorted);
    return sorted;
}

void CardsExtensions::RemoveCardsFromList(std::vector<Card*>& cards,
                                          const std::vector<Card*>& cardsToRemove) {
    // Erasing from the list being iterated would invalidate the loop below.
    if (&cards == &cardsToRemove) {
        cards.clear();
        return;
    }
    for (const Card* card : cardsToRemove) {
        const auto it = std::find(cards.begin(), cards.end(), card);
        // Each listed entry removes at most one occurrence; absent cards are skipped.
        if (it != cards.end()) cards.erase(it);
    }
}

void CardsExtensions::KillSequences(SequenceList& sequences) {
    // Every meld is destroyed through its own method before clear() drops the list's entries.
    for (const auto& sequence : sequences) sequence->DestroySequence();
    sequences.clear();
}

int32_t CardsExtensions::GetSequencesScore(const SequenceList& sequences) {
    int32_t points = 0;
    for (const auto& sequence : sequences) points += sequence->GetSequenceDeadwoodScore();
    return points;
}

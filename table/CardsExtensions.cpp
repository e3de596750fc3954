/*
 * Sorts and trims card lists, sums and dissolves melds, and starts the flights of cards between
 * containers, holding no state of its own. For a flight, TakeCard picks the container's last card
 * and asks the hand for a slot; DealCard then records that destination on the card, hangs the card
 * under the card holder and starts the move.
 */
#include "table/CardsExtensions.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "table/Card.h"
#include "table/CardDestination.h"
#include "table/CardSounds.h"
#include "table/Constants.h"
#include "table/DropZone.h"
#include "table/Hand.h"

namespace {

// Insertion sort on precomputed keys: stable, allocation-free for a hand's handful of cards,
// and the finder sorts four times per search.
template <class Key>
void StableSortBy(std::vector<Card*>& cards, Key key) {
    // Bounds the key array on the stack; longer lists go to std::stable_sort, which also keeps
    // equal keys in order.
    constexpr size_t kSmall = 32;
    if (cards.size() > kSmall) {
        std::stable_sort(cards.begin(), cards.end(),
                         [&key](const Card* a, const Card* b) { return key(a) < key(b); });
        return;
    }
    int32_t keys[kSmall];
    for (size_t i = 0; i < cards.size(); ++i) {
        Card* card = cards[i];
        const int32_t cardKey = key(card);
        size_t j = i;
        // The strict comparison keeps equal keys in order: with 7a, 3, 7b the 3 moves ahead of 7a,
        // and 7b stops behind 7a, giving 3, 7a, 7b.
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
    // The factor 16 exceeds the highest rank, 13, so suits never mix: the king of clubs, 0 * 16 +
    // 13 = 13, comes before the ace of diamonds, 1 * 16 + 1 = 17.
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
    // With both names on one list, erasing would invalidate the iterators of the loop below.
    if (&cards == &cardsToRemove) {
        cards.clear();
        return;
    }
    for (const Card* card : cardsToRemove) {
        // Each entry takes out the first match at most, so A, B, A less one A leaves B, A; a card
        // not found is skipped.
        const auto it = std::find(cards.begin(), cards.end(), card);
        if (it != cards.end()) cards.erase(it);
    }
}

void CardsExtensions::KillSequences(SequenceList& sequences) {
    for (const auto& sequence : sequences) sequence->DestroySequence();
    sequences.clear();
}

int32_t CardsExtensions::GetSequencesScore(const SequenceList& sequences) {
    int32_t points = 0;
    for (const auto& sequence : sequences) points += sequence->GetSequenceDeadwoodScore();
    return points;
}

// ---- flights ------------------------------------------------------------------------------

void CardsExtensions::DealCard(Card* card, const CardDestination& cardDestination) {
    if (card == nullptr) return;
    DealCard(card, cardDestination, card->CardHolder());
}

void CardsExtensions::DealCard(Card* card, const CardDestination& cardDestination,
                               engine::GameObject* parent) {
    if (card == nullptr) return;
    CardSounds::CardPicked(card->scene());
    // Must precede MoveCard, which is given only a duration and no target.
    card->SetReturnPoint(cardDestination);
    engine::Transform& cardTransform = card->transform();
    cardTransform.SetParent(parent != nullptr ? &parent->transform() : nullptr, true);
    // Local scale is relative to the parent, so it is set after SetParent.
    cardTransform.SetLocalScale(parent != nullptr ? parent->transform().localScale()
                                                  : Constants::vectorOne);
    card->MoveCard(Constants::DEAL_ANIM_TIME);
}

Card* CardsExtensions::TakeCard(engine::Transform& container, Hand* hand) {
    Card* card = GetFirstAvailableCard(container);
    if (card == nullptr) {
        engine::Log::Error("There is no Card to take");
        return nullptr;
    }
    if (hand == nullptr) {
        engine::Log::Error("TakeCard: there is no hand to take the card into");
        return nullptr;
    }
    float angle = 0.0f;
    // Takes the angle along as well, so it needs its own statement ahead of CardDestination, which
    // reads it.
    const engine::Vector3 slot = hand->GetNextAvailablePosition(angle);
    DealCard(card, CardDestination(&hand->gameObject(), slot, angle));
    return card;
}

Card* CardsExtensions::GetFirstAvailableCard(engine::Transform& container) {
    const auto& children = container.children();
    // Walks backwards, so the last child that is a card wins; children that are no cards are
    // passed over.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Card* card = DropZone::CardOf((*it)->gameObject())) return card;
    return nullptr;
}

void CardsExtensions::SetCardHolderAsParent(Card* card) {
    if (card == nullptr) return;
    engine::GameObject* holder = card->CardHolder();
    card->transform().SetParent(holder != nullptr ? &holder->transform() : nullptr, true);
}

engine::GameObject* CardsExtensions::AssignCardHolder(const engine::Scene& scene) {
    return scene.FindWithTag("CardHolder");
}

void CardsExtensions::StopCardsDragging(const engine::Scene& scene) {
    // The message name is plain text, so a renamed handler has to be renamed here too. Without a
    // holder nothing is sent.
    if (engine::GameObject* holder = AssignCardHolder(scene))
        holder->BroadcastMessage("ForceStopDrag");
}

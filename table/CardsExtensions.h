#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "table/CardsSequence.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

class Card;
class CardDestination;
class Hand;

// Operations on lists of cards and of melds shared by the hands, the bots and scoring, and the
// operations that start a card's flight between containers.
// The sorts are stable: cards that compare equal keep their order.
struct CardsExtensions {
    using SequenceList = std::vector<std::unique_ptr<CardsSequence>>;

    // Ascending rank.
    static std::vector<Card*> SortCardsByValue(const std::vector<Card*>& cards);
    // Suit (clubs, diamonds, hearts, spades), then ascending rank.
    static std::vector<Card*> SortCardsByColor(const std::vector<Card*>& cards);
    // The same orders in place, for the meld finder's reused buffers.
    static void SortCardsByValueInPlace(std::vector<Card*>& cards);
    static void SortCardsByColorInPlace(std::vector<Card*>& cards);

    // Appends `value` unless it is none or already in the list.
    template <class T>
    static void AddUniqueValue(std::vector<T*>& list, T* value) {
        if (value != nullptr && !Contains(list, value)) list.push_back(value);
    }
    template <class T>
    static void AddUniqueValues(std::vector<T*>& list, const std::vector<T*>& values) {
        if (&list == &values) return;  // every value is already there
        for (T* value : values) AddUniqueValue(list, value);
    }

    // Puts `value` in front unless it is already in the list. None is never inserted: no list
    // of cards has a use for an empty entry.
    template <class T>
    static void InsertUniqueValue(std::vector<T*>& list, T* value) {
        if (value != nullptr && !Contains(list, value)) list.insert(list.begin(), value);
    }
    // InsertUniqueValue for each value from the last to the first, so the inserted values keep
    // their order at the front (of a value given twice, the later one is the one inserted).
    template <class T>
    static void InsertUniqueValues(std::vector<T*>& list, const std::vector<T*>& values) {
        if (&list == &values) return;
        // Appended behind the old entries and rotated to the front in one move, which gives the
        // same list as inserting them at the front one by one.
        const auto oldCount = static_cast<std::ptrdiff_t>(list.size());
        for (auto it = values.begin(); it != values.end(); ++it) {
            T* value = *it;
            if (value == nullptr || std::find(it + 1, values.end(), value) != values.end())
                continue;
            if (std::find(list.begin(), list.begin() + oldCount, value) == list.begin() + oldCount)
                list.push_back(value);
        }
        std::rotate(list.begin(), list.begin() + oldCount, list.end());
    }

    // Removes the first occurrence of each card of `cardsToRemove`.
    static void RemoveCardsFromList(std::vector<Card*>& cards,
                                    const std::vector<Card*>& cardsToRemove);

    // Dissolves every meld in order, then empties the list.
    static void KillSequences(SequenceList& sequences);
    // The points of all melds of the list.
    static int32_t GetSequencesScore(const SequenceList& sequences);

    // --- Flights ---------------------------------------------------------------------------

    // DealCard under the card holder.
    static void DealCard(Card* card, const CardDestination& cardDestination);
    // The card takes `cardDestination`, goes under `parent` (keeping its world position, at
    // `parent`'s local scale) and starts its flight of DEAL_ANIM_TIME.
    static void DealCard(Card* card, const CardDestination& cardDestination,
                         engine::GameObject* parent);
    // The top card of `container` flies to the hand's next free slot and is returned; none,
    // logged as "There is no Card to take", when the container holds no card.
    static Card* TakeCard(engine::Transform& container, Hand* hand);
    // The last child carrying a Card: a pile's top card. None if there is none.
    static Card* GetFirstAvailableCard(engine::Transform& container);
    // The card goes under the card holder, keeping its world position.
    static void SetCardHolderAsParent(Card* card);
    // The card holder of the scene (the object tagged "CardHolder"), or none.
    static engine::GameObject* AssignCardHolder(const engine::Scene& scene);
    // Every card of the scene being dragged ends its drag as if the finger had been lifted
    // ("ForceStopDrag" to everything under the card holder).
    static void StopCardsDragging(const engine::Scene& scene);

private:
    template <class T>
    static bool Contains(const std::vector<T*>& list, const T* value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    }
};

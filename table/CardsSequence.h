#pragma once

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "rules/Enumerations.h"

class Card;

// One meld: a set (one rank) or a run (one suit, consecutive ranks, ace low). The meld owns its
// list; the cards are shared with the hand. While the meld stands, each of its cards points
// back at it (Card::inSequence), and a card belongs to at most one meld.
//
// Cards keep a pointer to their meld, so a meld never moves or copies once made.
class CardsSequence {
public:
    // Copies `cards`, marks each with `color` and makes it point at this meld.
    CardsSequence(const std::vector<Card*>& cards, engine::Color color,
                  TypeOfSequence sequenceType);
    CardsSequence(const CardsSequence&) = delete;
    CardsSequence& operator=(const CardsSequence&) = delete;
    // Cards that still point here forget the meld (their marker is left as it is).
    ~CardsSequence();

    TypeOfSequence sequenceType() const { return sequenceType_; }
    engine::Color sequenceColor() const { return sequenceColor_; }

    // In the order the finder met them: ascending rank for a run. Read-only: the cards' links
    // back to the meld are kept with the list.
    const std::vector<Card*>& cardsInSequence() const { return cardsInSequence_; }
    // The list itself, not a copy.
    const std::vector<Card*>& GetCardsOfThisSequence() const { return cardsInSequence_; }

    int32_t GetSequenceDeadwoodScore() const;

    // Every card loses its marker colour and its meld; the list itself stays as it is.
    // A card that has since joined another meld keeps that one.
    void DestroySequence();

    // That very card object, not an equal one.
    bool HasThisCardInSequence(const Card* cardToCheck) const;

    // Whether `card` could extend this meld (a layoff), and the meld's card it would go next
    // to: for a run, one below the first card or one above the last in the run's suit; for a
    // set, the set's rank (also when the set already holds four cards).
    bool TryFitThisCardToSequence(const Card* card, Card*& sequenceFittedCard) const;

private:
    friend class Card;

    // A card that is destroyed leaves the list so that the meld never holds a dangling card.
    void ForgetCard(const Card* card);

    std::vector<Card*> cardsInSequence_;
    TypeOfSequence sequenceType_;
    engine::Color sequenceColor_;
};

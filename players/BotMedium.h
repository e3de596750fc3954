#pragma once

#include <cstdint>
#include <vector>

#include "players/AIPlayer.h"

class Card;
class Hand;

// The medium strength judges cards by what they do for its melds. A card is worth taking when
// adding it raises the points held in melds under either meld search, or when it pairs with an
// unmatched card (same rank, or next rank of the same suit). It takes from the discard pile
// only such cards, and it discards at random among the unmatched cards that pair with nothing.
// It ends the round whenever its hand allows. The base of the hard strength.
class BotMedium : public AIPlayer {
public:
    explicit BotMedium(Deck* deck);

    // Where IsItWorthCardForMe puts its possibleScore when the upcard or the pile is judged.
    int32_t score = 0;

    using Player::Discard;
    void PassOrTake() override;
    void Discard() override;
    ITakeCard* GetPile() override;

    // Virtual operations introduced here, in slot order.
    // A random unmatched card that pairs with nothing, never the card just taken from the
    // discard pile.
    virtual Card* GetWasteCardToDiscard();
    // Removes every card that pairs with an unmatched card of the hand.
    virtual void RemovePossibleWorthCards(std::vector<Card*>& cards);
    // Would `card` raise the melded points (possibleScore: the better of the two searches
    // with it), or pair with an unmatched card? The rules answer on the cards' faces; the
    // hand is not touched.
    virtual bool IsItWorthCardForMe(Card* card, int32_t& possibleScore);

    // `card` pairs with an unmatched card of the hand other than itself.
    bool IsItPossibleWorthCard(const Card* card) const;
    // Same rank.
    static bool IsPossibleSetElement(const Card* c1, const Card* c2);
    // Same suit, ranks one apart (ace low only).
    static bool IsPossibleRunElement(const Card* c1, const Card* c2);

protected:
    // The discard pile's top card; none (logged) when the pile is empty.
    Card* TopOfDiscardPile() const;
    // The points held in the hand's current melds.
    int32_t MeldedPoints() const;
    // The unmatched list is empty, or its only card is the one just taken from the discard
    // pile: there is nothing to choose among.
    bool NothingToChooseAmong(const std::vector<Card*>& cards) const;
    // A random card of `cards` that passes the discard rule.
    Card* RandomValidCard(const std::vector<Card*>& cards);
    // What GetWasteCardToDiscard may choose among when RemovePossibleWorthCards left nothing:
    // here any unmatched card.
    virtual std::vector<Card*> WasteCardsWhenEveryCardIsWorthKeeping(
        const std::vector<Card*>& unmatched);

    // The melded points of both meld searches over `hand`'s cards and `card`.
    struct PassPoints {
        int32_t runsFirst = 0;
        int32_t setsFirst = 0;
    };
    static PassPoints MeldedPointsWith(const Hand& hand, const Card& card);
};

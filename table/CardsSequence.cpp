/*
 * Ties a meld and its cards together in both directions: the constructor fills the list and writes
 * the links into each card, and the destructor takes them out again. A card's inSequence_ names
 * the meld it counts in now, while listedIn_ names the meld objects whose list still holds it.
 * DestroySequence ends only the first link, so a dissolved meld stays in listedIn_ until it is
 * destroyed.
 */
#include "table/CardsSequence.h"

#include <algorithm>

#include "rules/Layoffs.h"
#include "table/Card.h"
#include "table/Constants.h"

CardsSequence::CardsSequence(const std::vector<Card*>& cards, engine::Color color,
                             TypeOfSequence sequenceType)
    : sequenceType_(sequenceType), sequenceColor_(color) {
    cardsInSequence_.reserve(cards.size());
    for (Card* card : cards)
        if (card != nullptr) cardsInSequence_.push_back(card);
    for (Card* card : cardsInSequence_) {
        card->SetSequenceIndicatorColor(color);
        card->inSequence_ = this;
        card->listedIn_.push_back(this);
    }
}

CardsSequence::~CardsSequence() {
    for (Card* card : cardsInSequence_) {
        if (card->inSequence_ == this) card->inSequence_ = nullptr;
        std::erase(card->listedIn_, this);
    }
}

int32_t CardsSequence::GetSequenceDeadwoodScore() const {
    int32_t points = 0;
    for (const Card* card : cardsInSequence_) points += card->GetCardPointsValue();
    return points;
}

void CardsSequence::DestroySequence() {
    for (Card* card : cardsInSequence_) {
        // A newer meld may have claimed the card since; its colour and link must survive this
        // one's end.
        if (card->inSequence_ != this) continue;
        card->SetSequenceIndicatorColor(Constants::invisibleColor);
        card->inSequence_ = nullptr;
    }
}

bool CardsSequence::HasThisCardInSequence(const Card* cardToCheck) const {
    return std::find(cardsInSequence_.begin(), cardsInSequence_.end(), cardToCheck) !=
           cardsInSequence_.end();
}

bool CardsSequence::TryFitThisCardToSequence(const Card* card, Card*& sequenceFittedCard) const {
    sequenceFittedCard = nullptr;
    if (card == nullptr || cardsInSequence_.empty()) return false;
    Card* first = cardsInSequence_.front();
    Card* last = cardsInSequence_.back();
    // For a run 5-6-7, the 4 of its suit returns the 5 and the 8 returns the 7.
    switch (rules::FitToMeld({sequenceType_, first->face(), last->face()}, card->face())) {
        case rules::MeldEnd::First:
            sequenceFittedCard = first;
            break;
        case rules::MeldEnd::Last:
            sequenceFittedCard = last;
            break;
        case rules::MeldEnd::None:
            break;
    }
    return sequenceFittedCard != nullptr;
}

void CardsSequence::ForgetCard(const Card* card) {
    std::erase(cardsInSequence_, card);
}

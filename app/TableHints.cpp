/*
 * Each Update picks the hinted cards afresh from the table's current state, then compares them
 * with the cards marked so far and switches only the marks that differ. Nothing about the hand is
 * kept between updates except the two marked cards.
 */
#include "app/TableHints.h"

#include <optional>
#include <vector>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "players/Player.h"
#include "rules/Hints.h"
#include "table/Card.h"
#include "table/Hand.h"
#include "table/HintMark.h"

namespace {

// The cards lying in a hand or pile, bottom to top; cards still in flight are not there yet.
std::vector<Card*> CardsIn(const engine::Transform& container) {
    std::vector<Card*> cards;
    for (engine::Transform* child : container.children())
        if (Card* card = child->gameObject().GetComponent<Card>()) cards.push_back(card);
    return cards;
}

std::vector<CardFace> FacesOf(const std::vector<Card*>& cards) {
    std::vector<CardFace> faces;
    faces.reserve(cards.size());
    for (const Card* card : cards) faces.push_back(card->face());
    return faces;
}

}  // namespace

void TableHints::SetEnabled(bool on) {
    enabled_ = on;
    // Clears the marks at once; switching on shows nothing until the next Update.
    if (!on) Mark(nullptr, nullptr);
}

void TableHints::Update() {
    // Both start as null, so every early return in Choose also takes down the old marks.
    Card* discard = nullptr;
    Card* take = nullptr;
    if (enabled_ && manager != nullptr) Choose(discard, take);
    Mark(discard, take);
}

void TableHints::Choose(Card*& discard, Card*& take) const {
    const Player* seat = manager->currentPlayer();
    Hand* hand = manager->thisPlayerHand;
    // Hints are given only while the seat on turn holds this player's own hand.
    if (seat == nullptr || hand == nullptr || seat->myHand != hand) return;
    const std::vector<Card*> cards = CardsIn(hand->transform());
    switch (manager->gamePhase()) {
        case GamePhase::Discard: {
            // Cards in flight are not counted, so a hand still being dealt or drawn to gets no
            // hint.
            if (cards.size() != RuleConstants::MAX_CARDS_ON_HAND || !manager->IsHumansDiscardTurn())
                return;
            std::optional<CardFace> barred;
            for (Card* card : cards)
                if (!manager->IsValidCardToDiscard(card)) barred = card->face();
            const auto hint = rules::BestDiscard(FacesOf(cards), barred);
            if (!hint) return;
            // The rules answer with a face, so the card object carrying it is looked up again.
            for (Card* card : cards)
                if (card->face() == hint->card) discard = card;
            return;
        }
        case GamePhase::PassTakeDiscard:
        case GamePhase::TakeCard: {
            if (cards.size() != RuleConstants::CARDS_IN_START_HAND || manager->discardPile == nullptr)
                return;
            const std::vector<Card*> pile = CardsIn(manager->discardPile->transform());
            // The list runs bottom to top, so back() is the top card.
            if (!pile.empty() && rules::TakingHelps(FacesOf(cards), pile.back()->face()))
                take = pile.back();
            return;
        }
        default:
            return;
    }
}

// The old card is still accessed here to unmark it, so it must exist until the choice moves on.
void TableHints::Mark(Card* discard, Card* take) {
    if (discard_ != discard) {
        if (discard_ != nullptr) HintMark::Show(*discard_, false);
        if (discard != nullptr) HintMark::Show(*discard, true);
        discard_ = discard;
    }
    if (take_ != take) {
        if (take_ != nullptr) HintMark::Show(*take_, false);
        if (take != nullptr) HintMark::Show(*take, true);
        take_ = take;
    }
}

void TableHints::RemapReferences(const engine::CloneMap& map) {
    manager = map.Get(manager);
    discard_ = map.Get(discard_);
    take_ = map.Get(take_);
}

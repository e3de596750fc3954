/*
 * Plays a seat by the melds of its own hand: it takes a discard that raises its melded points or
 * pairs with a free card, and lets go of a card that pairs with nothing. Drawing and discarding
 * share the pairing test IsItPossibleWorthCard, so the two decisions agree on what is promising.
 * Trial hands are scored on copied card faces, which leaves the real hand untouched. The discard
 * choice narrows in steps and widens again when a step leaves nothing to pick.
 */
#include "players/BotMedium.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "rules/Melds.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardsExtensions.h"
#include "table/Hand.h"

namespace {

const char* const kDiscardIsEmpty = "Discard is empty!";

}  // namespace

BotMedium::BotMedium(Deck* deck) : AIPlayer(deck) {
    engine::Log::Info("Play with Bot - Medium");
}

void BotMedium::PassOrTake() {
    Card* top = TopOfDiscardPile();
    if (top == nullptr) return;
    if (IsItWorthCardForMe(top, score)) {
        TakeCard(discardPile);
        return;
    }
    ShowOpponentPassed();
    if (gameManager != nullptr) gameManager->OnPass();
}

ITakeCard* BotMedium::GetPile() {
    Card* top = TopOfDiscardPile();
    if (top == nullptr) return deck;
    if (IsItWorthCardForMe(top, score)) return discardPile;
    return deck;
}

void BotMedium::Discard() {
    // A hand that may end the round has pressed the knock button: the round end discards.
    if (HandCanEndRoundNow()) return;
    SetCardOnAction(GetWasteCardToDiscard());
    ZoomOrDiscardCard();
}

Card* BotMedium::GetWasteCardToDiscard() {
    if (myHand == nullptr) return nullptr;
    const std::vector<Card*> unmatched = myHand->GetNotSequencedCards();
    if (NothingToChooseAmong(unmatched)) return GetRandomCardFromHand();
    std::vector<Card*> cards = unmatched;
    // With free cards 7, 7 and K, the sevens pair and leave the list, so the K goes. With only the
    // two sevens the list empties, and the next step brings both back.
    RemovePossibleWorthCards(cards);
    if (NothingToChooseAmong(cards)) cards = WasteCardsWhenEveryCardIsWorthKeeping(unmatched);
    return RandomValidCard(cards);
}

std::vector<Card*> BotMedium::WasteCardsWhenEveryCardIsWorthKeeping(
    const std::vector<Card*>& unmatched) {
    SayBotDecision("BotMedium: every free card pairs with another, any free card may go");
    return unmatched;
}

void BotMedium::RemovePossibleWorthCards(std::vector<Card*>& cards) {
    // The test reads the whole hand, so both cards of a free pair leave the list.
    for (size_t i = cards.size(); i-- > 0;) {
        // Walking from the back, an erase shifts only cards already tested, so none is skipped.
        if (IsItPossibleWorthCard(cards[i]))
            cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool BotMedium::IsItWorthCardForMe(Card* card, int32_t& possibleScore) {
    // Reset before the guard, so a caller's score never keeps the value of an earlier card.
    possibleScore = 0;
    if (card == nullptr || myHand == nullptr) return false;
    const int32_t current = MeldedPoints();
    const PassPoints with = MeldedPointsWith(*myHand, *card);
    possibleScore = std::max(with.runsFirst, with.setsFirst);
    // Either pass may show the gain: with 12 points now, 12 runs first and 20 sets first, the card
    // is worth taking and possibleScore is 20.
    const bool raisesMelds = with.runsFirst > current || with.setsFirst > current;
    const bool worth = raisesMelds || IsItPossibleWorthCard(card);
    SayBotDecision("BotMedium: " + CardCode::Format(*card) + " melded now " +
                   std::to_string(current) + ", runs first " + std::to_string(with.runsFirst) +
                   ", sets first " + std::to_string(with.setsFirst) + ", possible " +
                   std::to_string(possibleScore) + " -> " + (worth ? "worth it" : "not worth it"));
    return worth;
}

BotMedium::PassPoints BotMedium::MeldedPointsWith(const Hand& hand, const Card& card) {
    std::vector<CardFace> faces;
    for (const Card* own : hand.GetCardsFromZone()) faces.push_back(own->face());
    faces.push_back(card.face());
    rules::MeldSplit split;
    PassPoints points;
    rules::FindMeldsOnePass(faces, rules::MeldPass::RunsFirst, split);
    // The split is reused, so this total is copied out before the second pass writes into it.
    points.runsFirst = split.meldedPoints;
    rules::FindMeldsOnePass(faces, rules::MeldPass::SetsFirst, split);
    points.setsFirst = split.meldedPoints;
    return points;
}

bool BotMedium::IsItPossibleWorthCard(const Card* card) const {
    if (card == nullptr || myHand == nullptr) return false;
    for (const Card* other : myHand->GetCardsFromZone()) {
        // A card has its own value and would match itself, so it is skipped; melded cards are
        // skipped because only free ones can still form a new pair.
        if (other == card || other->inSequence() != nullptr) continue;
        if (IsPossibleSetElement(card, other) || IsPossibleRunElement(card, other)) return true;
    }
    return false;
}

bool BotMedium::IsPossibleSetElement(const Card* c1, const Card* c2) {
    return c1->cardValue == c2->cardValue;
}

bool BotMedium::IsPossibleRunElement(const Card* c1, const Card* c2) {
    // The run check takes an ordered pair, so both orders are asked and the caller need not sort
    // the cards.
    return Hand::IsValidElementOfRunSequence(c1, c2) || Hand::IsValidElementOfRunSequence(c2, c1);
}

Card* BotMedium::TopOfDiscardPile() const {
    const std::vector<Card*> cards =
        discardPile != nullptr ? discardPile->GetCardsFromZone() : std::vector<Card*>{};
    if (cards.empty()) {
        engine::Log::Error(kDiscardIsEmpty);
        return nullptr;
    }
    return cards.back();
}

// Needs myHand to be set; IsItWorthCardForMe checks that before calling.
int32_t BotMedium::MeldedPoints() const {
    return CardsExtensions::GetSequencesScore(myHand->sequencesList);
}

bool BotMedium::NothingToChooseAmong(const std::vector<Card*>& cards) const {
    return cards.empty() || !CheckIfItIsNotLastNotSequencedButDrawFromDiscardPileCard(cards);
}

Card* BotMedium::RandomValidCard(const std::vector<Card*>& cards) {
    // Filters a copy, so the caller's list keeps its cards.
    std::vector<Card*> allowed = cards;
    std::erase_if(allowed, [this](const Card* card) { return !IsValidCardToDiscard(card); });
    return PickAtRandom(allowed);
}

/*
 * Plays the strongest bot by running the medium judgement twice, once for its own hand and once
 * for the human's. A discard first compares deadwood and may end the round; otherwise the medium
 * selection runs and calls back into the overrides here, which also hold back cards useful to the
 * human. The draw compares the tops of both piles through ChoosePile. The upcard decision is
 * inherited, but it reaches the IsItWorthCardForMe override, so the bot may take a card just to
 * block it. Both hands are only read while judging.
 */
#include "players/BotHard.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameManager.h"
#include "scoring/Deadwood.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardsExtensions.h"
#include "table/Hand.h"

namespace {

const char* const kDeckIsEmpty = "Deck is empty!";

std::string CodeOf(const Card* card) {
    return card != nullptr ? CardCode::Format(*card) : std::string("none");
}

}  // namespace

BotHard::BotHard(Deck* deck) : BotMedium(deck) {
    engine::Log::Info("Play with Bot - Hard");
}

// --- Ending the round and discarding ---------------------------------------------------------

void BotHard::Discard() {
    // The knock test runs only with the lower deadwood: a hand that could knock but would lose
    // the comparison keeps playing.
    if (HasLowerDeadwoodThanOpponent() && HandCanEndRoundNow()) return;
    // Also reached when the deadwood is lower but the counter still refuses to end the round.
    GetAndDiscardCard();
}

bool BotHard::HasLowerDeadwoodThanOpponent() {
    if (myHand == nullptr) return false;
    // The counter's refresh also brings its knock availability up to date for the test that
    // follows.
    Deadwood* counter = myHand->gameObject().GetComponent<Deadwood>();
    // The counter is preferred because asking it refreshes its state; without one the hand gives
    // the score itself. For example, own 12 against 20 may end the round, while 12 against 12
    // keeps playing.
    const int32_t own =
        counter != nullptr ? counter->GetDeadwoodScore() : myHand->GetDeadwoodScore();
    const Hand* opponent = OpponentHand();
    const int32_t theirs = opponent != nullptr ? opponent->GetDeadwoodScore() : 0;
    // Without a human hand there is nothing to compare with: only a hand with no deadwood ends.
    const bool lower = own == 0 || (opponent != nullptr && own < theirs);
    SayBotDecision("BotHard: own deadwood " + std::to_string(own) + ", opponent's " +
                   (opponent != nullptr ? std::to_string(theirs) : "none") +
                   (lower ? " -> may end the round" : " -> keeps playing"));
    return lower;
}

void BotHard::GetAndDiscardCard() {
    SetCardOnAction(GetWasteCardToDiscard());
    ZoomOrDiscardCard();
}

// Second stage of the discard choice, used when the strict filter left nothing usable. It starts
// again from the full unmatched list and drops only what helps the human, so a card that merely
// pairs can go. If that leaves nothing to choose among either, the whole list comes back, because
// the bot must still discard something.
std::vector<Card*> BotHard::WasteCardsWhenEveryCardIsWorthKeeping(
    const std::vector<Card*>& unmatched) {
    SayBotDecision(
        "BotHard: every free card pairs or helps the opponent, keeping back "
        "only what helps the opponent");
    std::vector<Card*> cards = unmatched;
    RemoveWorthOpponentCards(cards);
    if (!NothingToChooseAmong(cards)) return cards;
    SayBotDecision("BotHard: every free card helps the opponent, any free card may go");
    return unmatched;
}

void BotHard::RemovePossibleWorthCards(std::vector<Card*>& cards) {
    // Walking from the end means an erase shifts only entries already tested. The decrement inside
    // the condition also keeps the unsigned index from wrapping on an empty list.
    for (size_t i = cards.size(); i-- > 0;) {
        if (IsItPossibleWorthCard(cards[i]) || IsItWorthCardForOpponent(cards[i]))
            cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void BotHard::RemoveWorthOpponentCards(std::vector<Card*>& cards) {
    for (size_t i = cards.size(); i-- > 0;) {
        if (IsItWorthCardForOpponent(cards[i]))
            cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// --- Judging cards ---------------------------------------------------------------------------

bool BotHard::IsItWorthCardForMe(Card* card, int32_t& possibleScore) {
    // The medium call comes first because it fills possibleScore. When only blocking makes the
    // card worth taking, possibleScore still holds the bot's own melded points with it, not the
    // human's.
    if (BotMedium::IsItWorthCardForMe(card, possibleScore)) return true;
    return IsItWorthCardForOpponent(card);
}

bool BotHard::IsItWorthCardForOpponent(Card* card) {
    Hand* opponent = OpponentHand();
    if (card == nullptr || opponent == nullptr) return false;
    // The baseline comes from the melds the human's hand holds now, while the two candidates are
    // worked out afresh with the card added. With 15 now, 15 runs first and 24 sets first, the
    // card helps, since one better search is enough.
    const int32_t current = CardsExtensions::GetSequencesScore(opponent->sequencesList);
    const PassPoints with = MeldedPointsWith(*opponent, *card);
    const bool worth = with.runsFirst > current || with.setsFirst > current;
    SayBotDecision("BotHard: " + CodeOf(card) + " for the opponent: melded now " +
                   std::to_string(current) + ", runs first " + std::to_string(with.runsFirst) +
                   ", sets first " + std::to_string(with.setsFirst) + " -> " +
                   (worth ? "helps the opponent" : "no help to the opponent"));
    return worth;
}

// --- Choosing the pile -----------------------------------------------------------------------

ITakeCard* BotHard::GetPile() {
    Card* discardTop = TopOfDiscardPile();
    if (discardTop == nullptr) return deck;
    Card* stockTop = TopOfStockPile();
    // With no stock card to compare, the discard pile is the only source left.
    if (stockTop == nullptr) return discardPile;
    return ChoosePile(discardTop, stockTop);
}

ITakeCard* BotHard::ChoosePile(Card* discardTop, Card* stockTop) {
    // The plain medium judgement on both tops: blocking is weighed separately below.
    int32_t discardScore = 0;
    // Both scores are totals for the whole hand with that card added, so they can be compared
    // directly: 30 for the discard top against 24 for the stock top takes the discard. Two cards
    // that improve no meld usually tie, which is why the later tests matter.
    int32_t stockScore = 0;
    const bool discardWorth = BotMedium::IsItWorthCardForMe(discardTop, discardScore);
    const bool stockWorth = BotMedium::IsItWorthCardForMe(stockTop, stockScore);
    SayBotDecision("BotHard: discard pile " + CodeOf(discardTop) + " scores " +
                   std::to_string(discardScore) + ", stock " + CodeOf(stockTop) + " scores " +
                   std::to_string(stockScore));
    if (discardScore > stockScore) return discardPile;
    if (stockScore > discardScore) return deck;
    // The stock card is the one the human could draw next; the discard pile's top is buried
    // by the bot's own discard anyway.
    if (IsItWorthCardForOpponent(stockTop)) return deck;
    if (discardWorth) return discardPile;
    if (stockWorth) return deck;
    // Reached only when neither card is worth anything to the bot, so the cheaper one adds less
    // deadwood. Equal values fall through to the stock.
    if (discardTop->GetCardPointsValue() < stockTop->GetCardPointsValue()) return discardPile;
    return deck;
}

// --- The table -------------------------------------------------------------------------------

Hand* BotHard::OpponentHand() const {
    // When the controller's human hand is this bot's own, it counts as no opponent, so the bot
    // never compares its hand with itself.
    if (gameManager == nullptr || gameManager->thisPlayerHand == myHand) return nullptr;
    return gameManager->thisPlayerHand;
}

Card* BotHard::TopOfStockPile() const {
    Card* top =
        deck != nullptr ? CardsExtensions::GetFirstAvailableCard(deck->transform()) : nullptr;
    if (top == nullptr) engine::Log::Error(kDeckIsEmpty);
    return top;
}

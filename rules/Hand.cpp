#include "rules/Hand.h"

#include <algorithm>
#include <cstddef>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "rules/Card.h"
#include "rules/CardsExtensions.h"
#include "rules/Constants.h"
#include "rules/ResettableRegistry.h"

Hand::Hand(const Hand& other)
    : engine::Cloneable<Hand, DropZone>(other),
      IResettable(other),
      sortingMethod(other.sortingMethod),
      sequenceHorizontalPosition(other.sequenceHorizontalPosition),
      sequenceVerticalPosition(other.sequenceVerticalPosition),
      gameIsStarted(other.gameIsStarted),
      isBot(other.isBot) {}

Hand::~Hand() = default;

void Hand::Awake() {
    DropZone::Awake();
    RegisterResetable();
}

void Hand::Start() {
    // The hand waits, locked and empty of melds, until the deal has ended.
    ResetState();
}

void Hand::OnDestroy() {
    ResettableRegistry::Unregister(this);
    CardsExtensions::KillSequences(sequencesList);
}

void Hand::RegisterResetable() {
    ResettableRegistry::Register(scene(), this);
}

void Hand::ResetState() {
    gameIsStarted = false;
    LockZone();
    CardsExtensions::KillSequences(sequencesList);
    // The fan parameters for ten cards are set here once the fan layout exists.
}

void Hand::ReorderChildren() {
    // The fan layout is still to come; child order alone decides the fan for now.
}

// ---- the finder -------------------------------------------------------------------------

void Hand::AutomaticFindSequences() {
    if (!gameIsStarted) return;
    CollectCardsFromZone(handCards_);
    // Each pass starts from no melds and depends on the cards alone, so the order of the two
    // passes does not matter; running the runs-first pass last leaves its melds in place for
    // the common outcome (a tie keeps the runs-first melds) and only a strict win of the
    // sets-first pass needs a third pass.
    const int32_t setsFirst = FindSequencesByValueFirst(handCards_);
    const int32_t runsFirst = FindSequencesByColorFirst(handCards_);
    if (runsFirst < setsFirst) FindSequencesByValueFirst(handCards_);
    // The passes do not move children, so the cards are still in child order.
    GatherSequences(handCards_);
}

int32_t Hand::FindSequencesByColorFirst(const std::vector<Card*>& cards) {
    // Copied first: `cards` may be the list of a meld that the kill below deletes.
    searchCards_.assign(cards.begin(), cards.end());
    CardsExtensions::KillSequences(sequencesList);
    CardsExtensions::SortCardsByColorInPlace(searchCards_);
    SearchForRunSequences(searchCards_);
    // Stable, so cards of one rank stay in suit order.
    CardsExtensions::SortCardsByValueInPlace(searchCards_);
    SearchForSetSequences(searchCards_);
    return GetSequencesScore();
}

int32_t Hand::FindSequencesByValueFirst(const std::vector<Card*>& cards) {
    searchCards_.assign(cards.begin(), cards.end());
    CardsExtensions::KillSequences(sequencesList);
    CardsExtensions::SortCardsByValueInPlace(searchCards_);
    SearchForSetSequences(searchCards_);
    CardsExtensions::SortCardsByColorInPlace(searchCards_);
    SearchForRunSequences(searchCards_);
    return GetSequencesScore();
}

void Hand::SearchForRunSequences(std::vector<Card*>& cards) {
    SearchForSequences(&Hand::IsValidElementOfRunSequence, cards, TypeOfSequence::Run);
}

void Hand::SearchForSetSequences(std::vector<Card*>& cards) {
    SearchForSequences(&Hand::IsValidElementOfSetSequence, cards, TypeOfSequence::Set);
}

// `cards` is sorted so that the cards of one meld stand next to each other: a meld is a
// maximal stretch of neighbours that pass `condition`. Found cards leave `cards`.
void Hand::SearchForSequences(SequenceValidationCondition condition, std::vector<Card*>& cards,
                              TypeOfSequence type) {
    candidate_.clear();
    cardsToRemove_.clear();
    for (size_t i = 0; i + 1 < cards.size(); ++i) {
        if (condition(cards[i], cards[i + 1])) {
            // Mostly cards[i] closed the candidate already: the last pair passed too.
            if (candidate_.empty() || candidate_.back() != cards[i])
                CardsExtensions::AddUniqueValue(candidate_, cards[i]);
            CardsExtensions::AddUniqueValue(candidate_, cards[i + 1]);
        } else if (!candidate_.empty()) {
            TryAddNewCardsToRemove(type);
            candidate_.clear();
        }
    }
    if (!candidate_.empty()) TryAddNewCardsToRemove(type);
    CardsExtensions::RemoveCardsFromList(cards, cardsToRemove_);
}

void Hand::TryAddNewCardsToRemove(TypeOfSequence type) {
    const CardsSequence* sequence = CheckIfIsItValidSequence(type);
    if (sequence == nullptr) return;
    const std::vector<Card*>& found = sequence->GetCardsOfThisSequence();
    cardsToRemove_.insert(cardsToRemove_.end(), found.begin(), found.end());
}

CardsSequence* Hand::CheckIfIsItValidSequence(TypeOfSequence type) {
    RemoveDuplicateCardsFromSequence(candidate_);
    if (static_cast<int32_t>(candidate_.size()) < Constants::MIN_NUMBER_OF_CARDS_IN_SEQUENCE)
        return nullptr;
    // Eleven cards hold at most three melds; a longer list given by a caller reuses the
    // colours rather than reading past them.
    const size_t colorIndex = sequencesList.size() % Constants::sequenceColors.size();
    sequencesList.push_back(
        std::make_unique<CardsSequence>(candidate_, Constants::sequenceColors[colorIndex], type));
    return sequencesList.back().get();
}

void Hand::RemoveDuplicateCardsFromSequence(std::vector<Card*>& candidate) const {
    std::erase_if(candidate,
                  [this](const Card* card) { return IsOwnSequence(card->inSequence()); });
}

bool Hand::IsOwnSequence(const CardsSequence* sequence) const {
    if (sequence == nullptr) return false;
    for (const auto& own : sequencesList)
        if (own.get() == sequence) return true;
    return false;
}

bool Hand::CardsAreInCorrectOrder(const Card* first, const Card* second) {
    return static_cast<int32_t>(second->cardValue) == static_cast<int32_t>(first->cardValue) + 1;
}

bool Hand::IsValidElementOfRunSequence(const Card* prevCard, const Card* card) {
    return prevCard->cardColor == card->cardColor && CardsAreInCorrectOrder(prevCard, card);
}

bool Hand::IsValidElementOfSetSequence(const Card* prevCard, const Card* card) {
    return prevCard->cardValue == card->cardValue;
}

// ---- reading the melds ------------------------------------------------------------------

int32_t Hand::GetSequencesScore() const {
    return CardsExtensions::GetSequencesScore(sequencesList);
}

std::vector<Card*> Hand::GetNotSequencedCards() const {
    std::vector<Card*> cards = GetCardsFromZone();
    std::erase_if(cards, [](const Card* card) { return card->inSequence() != nullptr; });
    std::stable_sort(cards.begin(), cards.end(), [](const Card* a, const Card* b) {
        return static_cast<int32_t>(a->cardValue) > static_cast<int32_t>(b->cardValue);
    });
    return cards;
}

std::vector<Card*> Hand::GetSequencedCards() const {
    std::vector<Card*> cards = GetCardsFromZone();
    std::erase_if(cards, [](const Card* card) { return card->inSequence() == nullptr; });
    return cards;
}

int32_t Hand::GetDeadwoodScore() const {
    int32_t points = 0;
    for (const Card* card : GetCardsFromZone())
        if (card->inSequence() == nullptr) points += card->GetCardPointsValue();
    return points;
}

// ---- order of the children --------------------------------------------------------------

void Hand::SortDeckBySequences() {
    CollectCardsFromZone(handCards_);
    GatherSequences(handCards_);
}

void Hand::GatherSequences(const std::vector<Card*>& handCards) {
    orderedCards_.clear();
    for (const auto& sequence : sequencesList) {
        const std::vector<Card*>& cards = sequence->GetCardsOfThisSequence();
        orderedCards_.insert(orderedCards_.end(), cards.begin(), cards.end());
    }
    // The free cards in their order go in front of the melds (InsertUniqueValues) or behind
    // them (AddUniqueValues). The hand's cards are distinct children, so both come down to
    // keeping the cards that no meld lists.
    const auto meldCount = static_cast<std::ptrdiff_t>(orderedCards_.size());
    for (Card* card : handCards) {
        const auto meldEnd = orderedCards_.begin() + meldCount;
        if (std::find(orderedCards_.begin(), meldEnd, card) == meldEnd)
            orderedCards_.push_back(card);
    }
    if (sequenceHorizontalPosition == SequenceHorizontalPosition::Right)
        std::rotate(orderedCards_.begin(), orderedCards_.begin() + meldCount, orderedCards_.end());
    SyncChildrenOrder(orderedCards_);
    ReorderChildren();
}

void Hand::SyncChildrenOrder(const std::vector<Card*>& cards) {
    if (ChildrenEndWith(cards)) return;  // mostly the case: a move changes one card
    for (Card* card : cards)
        if (card->transform().parent() == &transform()) card->transform().SetAsLastSibling();
}

bool Hand::ChildrenEndWith(const std::vector<Card*>& cards) const {
    const auto& children = transform().children();
    if (cards.size() > children.size()) return false;
    const size_t offset = children.size() - cards.size();
    for (size_t i = 0; i < cards.size(); ++i)
        if (children[offset + i] != &cards[i]->transform()) return false;
    return true;
}

void Hand::ChangeSortingType(SortingMethod method) {
    sortingMethod = method;
    SortCards();
}

void Hand::SortCards() {
    if (!gameIsStarted) return;
    switch (sortingMethod) {
        case SortingMethod::Colors:
            SortCardsByColor();
            break;
        case SortingMethod::Values:
            SortCardsByValue();
            break;
        case SortingMethod::None:
            break;
    }
}

void Hand::SortCardsByValue() {
    std::vector<Card*> ordered = SortSequences(TypeOfSequence::Set);
    CardsExtensions::InsertUniqueValues(ordered,
                                        CardsExtensions::SortCardsByValue(GetCardsFromZone()));
    SyncChildrenOrder(ordered);
    AutomaticFindSequences();
}

void Hand::SortCardsByColor() {
    std::vector<Card*> ordered = SortSequences(TypeOfSequence::Run);
    CardsExtensions::InsertUniqueValues(ordered,
                                        CardsExtensions::SortCardsByColor(GetCardsFromZone()));
    SyncChildrenOrder(ordered);
    AutomaticFindSequences();
}

std::vector<Card*> Hand::SortSequences(TypeOfSequence first) {
    std::stable_partition(
        sequencesList.begin(), sequencesList.end(),
        [first](const auto& sequence) { return sequence->sequenceType() == first; });
    std::vector<Card*> cards;
    for (const auto& sequence : sequencesList) {
        const std::vector<Card*>& own = sequence->GetCardsOfThisSequence();
        cards.insert(cards.end(), own.begin(), own.end());
    }
    return cards;
}

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "rules/Constants.h"
#include "rules/Enumerations.h"
#include "rules/IResettable.h"
#include "table/Draggable.h"

class CardsSequence;

// One physical card on the table: its identity, rank, suit and the meld it belongs to.
//
// The marker that shows a card's meld is, for now, a colour kept on the card; a card has a
// marker when its object has a child named "ColorBar" (as every card made from a template
// does). The picture side of the card builds on the same fields.
class Card : public engine::Cloneable<Card, Draggable>, public IResettable {
public:
    Card() = default;
    Card(CardValue value, CardColor color) : cardValue(value), cardColor(color) {}
    // A copy is in no meld: the meld lists the original, not the copy.
    Card(const Card& other);
    // Leaves the lists of all melds, so that no meld keeps a dangling card.
    ~Card() override;

    // Set on the template, never changed at run time.
    CardValue cardValue = CardValue::Ace;
    CardColor cardColor = CardColor::clubs;

    // From the first two characters of the object name, read on creation; 0 when they are not
    // a two-digit number.
    int32_t cardID() const { return cardID_; }

    // The meld this card belongs to in its hand; none for deadwood. Written only by
    // CardsSequence and cleared by the card's own reset.
    CardsSequence* inSequence() const { return inSequence_; }

    bool isReversed() const { return _isReversed; }
    void SetIsReversed(bool reversed) { _isReversed = reversed; }

    // The rank held to MIN_POINTS_PER_CARD..MAX_POINTS_PER_CARD: ace 1, pictures 10.
    int32_t GetCardPointsValue() const;

    // Colours the meld marker; a card without one logs the fault and keeps going.
    void SetSequenceIndicatorColor(engine::Color color);
    bool hasSequenceIndicator() const { return hasSequenceIndicator_; }
    engine::Color sequenceIndicatorColor() const { return sequenceIndicatorColor_; }

    // Dissolves the meld the card is in and shows the card as a fresh round has it.
    void ResetState() override;
    void RegisterResetable() override;

    // The number written by the first two characters of `objectName`, or the reason it is none.
    static std::optional<int32_t> ParseCardID(const std::string& objectName, std::string& failure);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class CardsSequence;

    int32_t cardID_ = 0;
    CardsSequence* inSequence_ = nullptr;
    // Every meld whose list holds this card. A dissolved meld keeps its list, so this can be
    // more than inSequence_; a card that goes away takes itself out of all of them.
    std::vector<CardsSequence*> listedIn_;
    bool hasSequenceIndicator_ = false;
    engine::Color sequenceIndicatorColor_ = Constants::invisibleColor;
};

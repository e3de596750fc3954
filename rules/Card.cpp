/*
 * Sets up a card from its scene object and returns it to its starting state for a new round. Awake
 * reads the identity from the object's name, looks for the marker child, registers the card for
 * resets and then runs the first reset itself. Meld membership is shared with CardsSequence, which
 * is told when a card is destroyed.
 */
#include "rules/Card.h"

#include <algorithm>
#include <cctype>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "rules/CardsSequence.h"
#include "rules/ResettableRegistry.h"

namespace {
const char* const kSequenceIndicatorName = "ColorBar";
}

// The reversed flag is not copied either and starts at its default.
Card::Card(const Card& other)
    : engine::Cloneable<Card, Draggable>(other),
      IResettable(other),
      cardValue(other.cardValue),
      cardColor(other.cardColor),
      cardID_(other.cardID_),
      hasSequenceIndicator_(other.hasSequenceIndicator_),
      sequenceIndicatorColor_(other.sequenceIndicatorColor_) {}

Card::~Card() {
    for (CardsSequence* sequence : listedIn_) sequence->ForgetCard(this);
}

std::optional<int32_t> Card::ParseCardID(const std::string& objectName, std::string& failure) {
    if (objectName.size() < 2) {
        failure = "the name is shorter than two characters";
        return std::nullopt;
    }
    // The cast matters because std::isdigit is undefined for negative char values.
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (!isDigit(objectName[0]) || !isDigit(objectName[1])) {
        failure = "'" + objectName.substr(0, 2) + "' is not a two-digit number";
        return std::nullopt;
    }
    // A name starting with "07" gives 7; one starting with "7_" has already been rejected.
    return (objectName[0] - '0') * 10 + (objectName[1] - '0');
}

void Card::Awake() {
    Draggable::Awake();
    std::string failure;
    const std::optional<int32_t> id = ParseCardID(name(), failure);
    if (!id) engine::Log::Error("get cardID error " + name() + " and error = " + failure);
    cardID_ = id.value_or(0);
    // Must precede ResetState, which sets the marker colour and would log an error while this flag
    // is still false.
    hasSequenceIndicator_ = transform().Find(kSequenceIndicatorName) != nullptr;
    RegisterResetable();
    ResetState();
}

void Card::OnDestroy() {
    ResettableRegistry::Unregister(this);
}

int32_t Card::GetCardPointsValue() const {
    // A king, rank 13, counts 10.
    return std::clamp(static_cast<int32_t>(cardValue), Constants::MIN_POINTS_PER_CARD,
                      Constants::MAX_POINTS_PER_CARD);
}

void Card::SetSequenceIndicatorColor(engine::Color color) {
    if (!hasSequenceIndicator_) {
        engine::Log::Error("SetSequenceIndicatorColor -- null value!");
        return;
    }
    sequenceIndicatorColor_ = color;
}

void Card::ResetState() {
    if (inSequence_) inSequence_->DestroySequence();
    inSequence_ = nullptr;
    SetSequenceIndicatorColor(Constants::invisibleColor);
    SetIsReversed(true);
    SetPreviousParent(transform().parent() ? &transform().parent()->gameObject() : nullptr);
}

void Card::RegisterResetable() {
    ResettableRegistry::Register(scene(), this);
}

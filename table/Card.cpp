/*
 * Gives a table card its identity, pictures, meld bar, spin and selection. Awake reads the number
 * from the object name, finds the picture and the bar, loads the sprites and ends in ResetState,
 * so a new card starts in the same state as a reset one. The face-down, card set and disabled
 * values are the shared state; ShowFace and SetSequenceIndicatorColor derive the picture and the
 * bar tint from them, so they are written first. A tap runs through ZoomCard, which raises the
 * card or hands it to MatchReferee for discarding.
 */
#include "table/Card.h"

#include <algorithm>
#include <cctype>

#include "engine/Assets.h"
#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/AnimationExtension.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "rules/CardFace.h"
#include "table/CardsSequence.h"
#include "table/Hand.h"
#include "table/MatchReferee.h"
#include "table/ResettableRegistry.h"

using engine::Tweens;
using engine::Vector3;

namespace {

const char* const kSequenceIndicatorName = "ColorBar";

engine::Color Multiply(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// The image and rectangle pointers still name the original's parts here; RemapReferences exchanges
// them afterwards. Reverse callbacks, spin handles and meld membership are not copied and start
// empty.
Card::Card(const Card& other)
    : engine::Cloneable<Card, Draggable>(other),
      IResettable(other),
      engine::IPointerClickHandler(other),
      cardValue(other.cardValue),
      cardColor(other.cardColor),
      sequenceIndicator(other.sequenceIndicator),
      cardImage(other.cardImage),
      cardBackSprite(other.cardBackSprite),
      cardFrontSprite(other.cardFrontSprite),
      currentCardSet(other.currentCardSet),
      rt(other.rt),
      cardIsDisabled(other.cardIsDisabled),
      cardID_(other.cardID_) {}

Card::~Card() {
    // ForgetCard must leave listedIn_ alone: a change to the vector during this loop would
    // invalidate its iterators.
    for (CardsSequence* sequence : listedIn_) sequence->ForgetCard(this);
}

// Swaps the copied pointers for their counterparts in the clone; one left out would let the clone
// paint or measure the original.
void Card::RemapReferences(const engine::CloneMap& map) {
    Draggable::RemapReferences(map);
    cardImage = map.Get(cardImage);
    sequenceIndicator = map.Get(sequenceIndicator);
    rt = map.Get(rt);
}

std::optional<int32_t> Card::ParseCardID(const std::string& objectName, std::string& failure) {
    if (objectName.size() < 2) {
        failure = "the name is shorter than two characters";
        return std::nullopt;
    }
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (!isDigit(objectName[0]) || !isDigit(objectName[1])) {
        failure = "'" + objectName.substr(0, 2) + "' is not a two-digit number";
        return std::nullopt;
    }
    // Subtracting '0' gives each digit: "37_hearts_Queen" becomes 3 * 10 + 7 = 37, and the rest of
    // the name is ignored.
    return (objectName[0] - '0') * 10 + (objectName[1] - '0');
}

void Card::Awake() {
    Draggable::Awake();
    std::string failure;
    const std::optional<int32_t> id = ParseCardID(name(), failure);
    if (!id) engine::Log::Error("get cardID error " + name() + " and error = " + failure);
    // A bad name is only logged: the card carries on with 0, the number that 00_clubs_Ace has too.
    cardID_ = id.value_or(0);
    cardImage = gameObject().GetComponent<engine::Image>();
    rt = gameObject().GetComponent<engine::RectTransform>();
    const engine::Transform* bar = transform().Find(kSequenceIndicatorName);
    sequenceIndicator = bar != nullptr ? bar->gameObject().GetComponent<engine::Image>() : nullptr;
    LoadGraphics();
    RegisterResetable();
    ResetState();
}

void Card::OnDestroy() {
    Draggable::OnDestroy();
    ResettableRegistry::Unregister(this);
}

int32_t Card::GetCardPointsValue() const {
    return rules::CardPoints(face());
}

// ---- pictures -----------------------------------------------------------------------------

std::string Card::GetCardPath(int32_t setID) const {
    const std::string suit = ToString(cardColor);
    return "Cards/" + std::to_string(setID) + "/" + suit + "/" + suit + "_" + ToString(cardValue);
}

void Card::LoadGraphics() {
    // Set 0 and the four-colour deck, in set order.
    cardFrontSprite.clear();
    for (const int32_t set : {0, RuleConstants::FOUR_COLOUR_CARD_SET})
        cardFrontSprite.push_back(engine::Assets::Instance().LoadSprite(GetCardPath(set)));
    // The value indexes the two fronts just loaded, so it is held to 0..1: a stored 5 becomes 1, a
    // negative one 0.
    currentCardSet =
        std::clamp(currentCardSet, 0, static_cast<int32_t>(cardFrontSprite.size()) - 1);
    if (cardImage != nullptr)
        cardImage->sprite = cardFrontSprite[static_cast<size_t>(currentCardSet)];
    cardBackSprite = engine::Assets::Instance().LoadSprite(
        "Cards/" + std::to_string(currentCardSet) + "/cover/cover");
}

void Card::SwitchCardSet(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(cardFrontSprite.size())) {
        engine::Log::Error("SwitchCardSet: there is no card set " + std::to_string(i));
        return;
    }
    currentCardSet = i;
    if (!isReversed()) ShowFace();
}

void Card::ShowFace() {
    if (cardImage == nullptr) return;
    if (isReversed()) {
        cardImage->sprite = cardBackSprite;
    } else if (static_cast<size_t>(currentCardSet) < cardFrontSprite.size()) {
        cardImage->sprite = cardFrontSprite[static_cast<size_t>(currentCardSet)];
    }
}

void Card::SetIsReversed(bool reversed) {
    // Written first, because ShowFace picks the picture by this flag.
    _isReversed = reversed;
    if (sequenceIndicator == nullptr) return;
    ShowFace();
    // The meld bar belongs to the face.
    sequenceIndicator->SetEnabled(!reversed);
}

// ---- turning ------------------------------------------------------------------------------

void Card::FlipCard(bool changeScale) {
    if (changeScale) transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    SetIsReversed(!isReversed());
}

void Card::ResetCardPositionAndRotation() {
    transform().SetLocalScale(Constants::vectorOne);
    transform().SetLocalEulerAngles(Constants::rotationZ0);
    UnlockCard(!isReversed());
}

// Both halves need killing: the second may still be waiting out its delay, and left alive it would
// turn the card and run FinishFlipCardAnim.
void Card::StopSpin() {
    spinFirstHalf_.Kill();
    spinSecondHalf_.Kill();
}

// With a time of 0.3 the card reaches 90 degrees at 0.3 s, where the delayed second half takes
// over and ends at 0.6 s. The reset first makes the turn start from no rotation.
void Card::RotateCard(float time) {
    StopSpin();
    ResetCardPositionAndRotation();
    spinFirstHalf_ = Tweens::LocalRotate(transform(), {0.0f, 90.0f, 0.0f}, time);
    spinSecondHalf_ = Tweens::LocalRotate(transform(), {0.0f, 180.0f, 0.0f}, time)
                          .SetDelay(time)
                          .OnComplete([this] { FinishFlipCardAnim(); });
}

void Card::FinishFlipCardAnim() {
    ResetCardPositionAndRotation();
    // Delayed by the length of the current frame, so the callbacks run after the card has been put
    // upright and not inside the tween's completion.
    Invoke(
        "RunOnReverseCallback", [this] { RunOnReverseCallback(); }, scene().clock().deltaTime());
}

void Card::RunOnReverseCallback() {
    OnReverseAnimationFinishCB.Invoke();
}

// ---- meld bar and colour ------------------------------------------------------------------

engine::Color Card::sequenceIndicatorColor() const {
    return sequenceIndicator != nullptr ? sequenceIndicator->color : Constants::invisibleColor;
}

void Card::CopySequenceSchema(const CardsSequence* sequence) {
    if (sequence != nullptr) SetSequenceIndicatorColor(sequence->sequenceColor());
}

void Card::SetSequenceIndicatorColor(engine::Color color) {
    if (sequenceIndicator == nullptr) {
        engine::Log::Error("SetSequenceIndicatorColor -- null value!");
        return;
    }
    sequenceIndicator->color =
        cardIsDisabled ? Multiply(color, Constants::disabledCardColor) : color;
}

void Card::SwitchSequenceIndicatorPosition(bool state) {
    if (sequenceIndicator == nullptr) return;
    engine::Transform& bar = sequenceIndicator->transform();
    if (state) {
        bar.SetLocalPosition({0.0f, 0.0f, bar.localPosition().z});
        return;
    }
    const float cardHeight = rt != nullptr ? rt->size().y : Constants::cardSize.y;
    const auto* barRect = sequenceIndicator->gameObject().GetComponent<engine::RectTransform>();
    const float barHeight = barRect != nullptr ? barRect->size().y : 0.0f;
    // Card height less bar height keeps the bar inside the card: 271.25 - 20 puts it at y =
    // 251.25. Depth is kept in both positions.
    bar.SetLocalPosition({0.0f, cardHeight - barHeight, bar.localPosition().z});
}

void Card::DisableColorCard() {
    // Set before the bar is coloured below, since that call reads the flag to decide whether to
    // darken.
    cardIsDisabled = true;
    if (cardImage != nullptr) cardImage->color = Constants::disabledCardColor;
    if (sequenceIndicator != nullptr) SetSequenceIndicatorColor(sequenceIndicator->color);
}

void Card::NormalColorCard() {
    cardIsDisabled = false;
    if (cardImage != nullptr) cardImage->color = engine::Color::White();
    // The full colour is fetched from the meld again, because the bar holds only the darkened
    // product. Without a meld the bar keeps its colour.
    CopySequenceSchema(inSequence_);
}

// ---- selecting ----------------------------------------------------------------------------

void Card::ZoomCard(bool zoomIsForced) {
    engine::Transform* parent = transform().parent();
    Hand* hand = parent != nullptr ? parent->gameObject().GetComponent<Hand>() : nullptr;
    if (hand == nullptr) {
        engine::Log::Error("Cannot zoom card out of hand");
        return;
    }
    // Runs before the checks, so the rest of the hand is told to drop its selection even when this
    // card is then refused.
    for (Card* other : hand->GetCardsFromZone()) other->Unzoom(this);
    MatchReferee* referee = MatchReferee::InScene(scene());
    // A second call on a raised card, forced or not, lowers it and then offers it for discarding;
    // without a referee it is only lowered.
    if (isCardZoomed) {
        Unzoom(nullptr);
        if (referee != nullptr) referee->TryDiscardCard(this);
        return;
    }
    if (!zoomIsForced) {
        // Without a referee there is no discard turn, so a plain tap does nothing, while a forced
        // call still raises the card.
        if (referee == nullptr || !referee->IsHumansDiscardTurn()) return;
        if (!referee->IsValidCardToDiscard(this)) {
            referee->RefuseDiscard();
            return;
        }
    }
    isCardZoomed = true;
    // The raise must not be undone by a layout animation still running.
    StopLayout();
    // Read before the raise starts, or it would take in part of it. From y = 10 a raise of 50
    // leads to y = 60.
    beforeZoomLocalPos = transform().localPosition();
    zoomScale_.Kill();
    zoomMove_.Kill();
    zoomScale_ = engine::AnimationExtension::AnimateParentScale(
        transform(), transform().localScale().x * Constants::TAP_ZOOM_CARD_SIZE);
    zoomMove_ = Tweens::LocalMove(
        transform(), beforeZoomLocalPos + Vector3{0.0f, Constants::SELECTED_MOVE_CARD_HEIGHT, 0.0f},
        Constants::QUICK_ANIM_TIME);
    if (referee != nullptr) referee->TryAddThisCardAsThisPlayerZoomedCard(this);
}

void Card::OnPointerClick(const engine::PointerEventData&) {
    ZoomCard(false);
}

void Card::ResetActions() {
    OnAnimationFinishCB.Clear();
    OnReverseAnimationFinishCB.Clear();
}

// ---- resettable ---------------------------------------------------------------------------

void Card::ResetState() {
    // Whatever the fan asked of the card is void: it goes back to the stock.
    StopLayout();
    if (inSequence_) inSequence_->DestroySequence();
    // Cleared before NormalColorCard, which would otherwise fetch the meld's colour and undo the
    // invisible bar set next.
    inSequence_ = nullptr;
    SetSequenceIndicatorColor(Constants::invisibleColor);
    if (rt != nullptr) {
        rt->SetPivot(Constants::vectorHalf);
        rt->SetAnchors(Constants::vectorHalf, Constants::vectorHalf);
    }
    SetIsReversed(true);
    // Off and on again: whatever ran on the card's object stops.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    UnlockCard(false);
    SetPreviousParent(transform().parent() ? &transform().parent()->gameObject() : nullptr);
    NormalColorCard();
    // Drops the callbacks left from before, so a flight or spin that finishes in the next deal
    // does not run them.
    ResetActions();
    // A card back in the stock is nobody's selection.
    isCardZoomed = false;
}

void Card::RegisterResetable() {
    ResettableRegistry::Register(scene(), this);
}

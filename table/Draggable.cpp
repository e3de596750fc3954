/*
 * Moves a card by finger and by animation. A drag lifts the card out of its hand, leaves an empty
 * slot that follows it along the container, and ends in MoveCard. MoveCard flies to
 * cardDestination; on landing FinishCardAnim puts the card into the container and a frame later
 * runs the registered callbacks. cardDestination links the two halves: it starts as the old place,
 * and a change of its container before the drag ends sends the card elsewhere. Flight, layout and
 * zoom tweens have separate handles, so each group can be stopped by itself.
 */
#include "table/Draggable.h"

#include <algorithm>
#include <cmath>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/AnimationExtension.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardShadow.h"
#include "table/CardStock.h"
#include "table/CardSounds.h"
#include "table/Constants.h"
#include "table/DropZone.h"
#include "table/Hand.h"

using engine::Tweens;
using engine::Vector3;

namespace {

const char* const kCardHolderTag = "CardHolder";
const char* const kForceStopDragMessage = "ForceStopDrag";
constexpr Vector3 kQuarterTurnY{0.0f, 90.0f, 0.0f};

// Epochs come from one counter, so no two cards (nor two states of one card) share one.
uint64_t nextLayoutEpoch = 0;

float NormalizedAngle(float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
    return angle;
}

}  // namespace

Draggable::Draggable(const Draggable& other)
    : engine::Cloneable<Draggable>(other),
      canvasGroup(other.canvasGroup),
      cardDestination(other.cardDestination),
      originAnimationTransform(other.originAnimationTransform),
      cardShadow(other.cardShadow),
      beforeZoomLocalPos(other.beforeZoomLocalPos),
      _isReversed(other._isReversed),
      previousParent_(other.previousParent_) {
    // Running tweens, the drag flag and the placeholder are not copied, so the copy starts at rest
    // with an epoch of its own.
    NewLayoutEpoch();
}

Draggable::~Draggable() = default;

void Draggable::RemapReferences(const engine::CloneMap& map) {
    // A copy made together with its container points at the copied container.
    previousParent_ = map.Get(previousParent_);
    canvasGroup = map.Get(canvasGroup);
    cardShadow = map.Get(cardShadow);
    originAnimationTransform = map.Get(originAnimationTransform);
    cardDestination.parentToReturnTo = map.Get(cardDestination.parentToReturnTo);
}

uint64_t Draggable::latestLayoutEpoch() {
    return nextLayoutEpoch;
}

void Draggable::NewLayoutEpoch() {
    // Counting up before storing makes latestLayoutEpoch() the newest epoch handed out, and 0 is
    // never given to a card.
    layoutEpoch_ = ++nextLayoutEpoch;
}

void Draggable::Awake() {
    NewLayoutEpoch();
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    // Every card switches its own touch flag, so it needs a group of its own.
    if (canvasGroup == nullptr) canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
    // This may find nothing yet; CardHolder() searches again when it is needed.
    originAnimationTransform = scene().FindWithTag(kCardHolderTag);
    cardDestination = CardDestination();
    cardShadow = gameObject().GetComponent<CardShadow>();
    if (cardShadow == nullptr) cardShadow = gameObject().AddComponent<CardShadow>();
    RegisterMessage(kForceStopDragMessage, [this] { ForceStopDrag(); });
    SetUpdateWanted(isOnDrag);
}

void Draggable::Update() {
    if (isOnDrag) RotationDragEffect();
}

void Draggable::SetOnDrag(bool onDrag) {
    isOnDrag = onDrag;
    // The frame step only tilts a dragged card.
    SetUpdateWanted(onDrag);
}

void Draggable::OnDestroy() {
    // A card that goes during a drag takes its empty slot with it.
    if (placeHolder != nullptr && !placeHolder->isDestroyed()) scene().Destroy(placeHolder);
    placeHolder = nullptr;
}

engine::GameObject* Draggable::CardHolder() {
    if (originAnimationTransform == nullptr || originAnimationTransform->isDestroyed())
        originAnimationTransform = scene().FindWithTag(kCardHolderTag);
    return originAnimationTransform;
}

// ---- callbacks ----------------------------------------------------------------------------

void Draggable::RegisterAction(std::function<void()> callback, engine::CallbackKey key) {
    OnAnimationFinishCB.Add(std::move(callback), std::move(key));
}

void Draggable::UnregisterAction(const engine::CallbackKey& key) {
    OnAnimationFinishCB.Remove(key);
}

void Draggable::RunDelayedCalback() {
    OnAnimationFinishCB.Invoke();
}

// ---- simple operations --------------------------------------------------------------------

bool Draggable::CanDrag() {
    engine::Transform* parent = transform().parent();
    Hand* hand = parent != nullptr ? parent->gameObject().GetComponent<Hand>() : nullptr;
    // More than a query: the answer is stored for OnDrag and OnEndDrag, which check it on every
    // event, and a hand that allows the drag is locked here until the card returns to it.
    canDrag = hand != nullptr;
    if (hand != nullptr) hand->LockZone();
    return canDrag;
}

void Draggable::GrowCard() {
    Tweens::Scale(transform(), Constants::vectorZoom, Constants::CARD_GROW_ANIM_SPEED);
}

void Draggable::ShrinkCard() {
    Tweens::Scale(transform(), Constants::vectorOne, Constants::CARD_GROW_ANIM_SPEED);
}

void Draggable::Unzoom(const Draggable* card) {
    // `card` is the one allowed to stay zoomed. Null matches no card, so Unzoom(nullptr) ends this
    // card's own zoom.
    if (card == this || !isCardZoomed) return;
    isCardZoomed = false;
    const auto* self = dynamic_cast<const Card*>(this);
    const bool melded = self != nullptr && self->inSequence() != nullptr;
    zoomScale_.Kill();
    zoomMove_.Kill();
    // A melded card rests slightly smaller than a loose one, so it shrinks back to 0.95 and not to
    // 1.
    zoomScale_ = engine::AnimationExtension::AnimateParentScale(
        transform(), melded ? Constants::SEQUENCED_CARDS_SCALE_FACTOR : 1.0f);
    zoomMove_ = Tweens::LocalMove(transform(), beforeZoomLocalPos, Constants::QUICK_ANIM_TIME);
}

void Draggable::SetCardParent(engine::GameObject* parent) {
    transform().SetParent(parent != nullptr ? &parent->transform() : nullptr, true);
    engine::AnimationExtension::AnimateParentScale(transform(), 1.0f);
}

void Draggable::UnlockCard(bool state) {
    if (canvasGroup != nullptr) canvasGroup->blocksRaycasts = state;
}

void Draggable::ForceStopDrag() {
    // OnEndDrag does not read its event, so an empty one will do. The card then flies to whatever
    // cardDestination holds at this moment.
    if (isOnDrag) OnEndDrag(engine::PointerEventData{});
}

void Draggable::StopLayout() {
    for (LayoutTween* layout : {&layoutMove_, &layoutRotate_, &layoutScale_}) {
        if (layout->tween) layout->tween->Kill();
        layout->tween.reset();
    }
    NewLayoutEpoch();
}

void Draggable::AnimateLayout(Vector3 localPosition, Vector3 localEuler, Vector3 localScale,
                              float time, float scaleTime) {
    engine::Transform& t = transform();
    // Left alone when a layout animation is on its way to the value, or when none runs and
    // the value is there already.
    const auto settled = [](const LayoutTween& layout, Vector3 now, Vector3 target) {
        // While a tween runs, its target counts and not the present value. A card passing x = 120
        // on its way to 300 is left alone when asked for 300, but restarted when asked for 120.
        const bool active = layout.tween && layout.tween->IsActive();
        return active ? layout.target == target : now == target;
    };
    const auto restart = [this](LayoutTween& layout, Vector3 target,
                                const engine::TweenHandle& started) {
        // The new tween is an argument of this call and so already exists here; only the old one
        // is killed.
        if (layout.tween) layout.tween->Kill();
        layout.tween = started.lock();
        layout.target = target;
        NewLayoutEpoch();
    };
    // Position, rotation and scale are judged separately, so a new angle does not restart a move
    // that is already heading for the right place.
    if (!settled(layoutMove_, t.localPosition(), localPosition))
        restart(layoutMove_, localPosition, Tweens::LocalMove(t, localPosition, time));
    if (!settled(layoutRotate_, t.localEulerAngles(), localEuler))
        restart(layoutRotate_, localEuler, Tweens::LocalRotate(t, localEuler, time));
    if (!settled(layoutScale_, t.localScale(), localScale))
        restart(layoutScale_, localScale, Tweens::Scale(t, localScale, scaleTime));
}

// ---- dragging -----------------------------------------------------------------------------

Vector3 Draggable::TouchWorldPoint(const engine::PointerEventData& eventData) {
    return {eventData.worldPosition.x, eventData.worldPosition.y,
            Constants::PLANE_DISTACE_OF_CANVAS};
}

void Draggable::OnBeginDrag(const engine::PointerEventData& eventData) {
    if (!CanDrag()) return;
    engine::Transform* container = transform().parent();
    Unzoom(nullptr);
    if (DropZone* zone = container->gameObject().GetComponent<DropZone>()) {
        for (Card* other : zone->GetCardsFromZone()) other->Unzoom(this);
    }
    // Earlier motion is stopped before the card's pose is read for the placeholder and the return
    // destination.
    StopFlight();
    Tweens::Kill(gameObject());
    StopLayout();
    CardSounds::CardPicked(scene());

    // The slot is read first because the placeholder joins the same container and is then put at
    // this index, in front of the card that is about to leave.
    const int slot = transform().GetSiblingIndex();
    CreateNewPlaceholder();
    placeHolder->transform().SetSiblingIndex(slot);
    placeHolderSiblingIndex = slot;

    // This must be set before ChangeCardParent, which looks here for the zone the card has to
    // leave.
    previousParent_ = &container->gameObject();
    // The default destination is the place the card came from, so a drop that no other container
    // takes brings it back.
    cardDestination = CardDestination(previousParent_, transform().position(),
                                      NormalizedAngle(transform().eulerAngles().z));
    returnsToPlaceholder_ = false;
    ChangeCardParent(CardHolder());

    tilt_ = Tweens::LocalRotate(transform(), Constants::rotationZ0, Constants::QUICK_ANIM_TIME);
    placeholderParent = cardDestination.parentToReturnTo;
    if (cardShadow != nullptr) cardShadow->StartShadowAnimation();
    Tweens::LocalMoveZ(transform(), Constants::DRAG_CARD_Z_DISTANCE,
                       Constants::DRAG_CARD_Z_ANIM_TIME);

    SetOnDrag(true);
    GrowCard();
    // Taken after the move under the card holder. lastPosition starts at the same point, so the
    // first frame of the drag measures no false speed.
    screenPoint = transform().position();
    lastPosition = screenPoint;
    // From the press, not from where the finger crossed the drag threshold: the card keeps the
    // hold the finger took on it.
    clickOffset =
        screenPoint - Vector3{eventData.pressWorldPosition.x, eventData.pressWorldPosition.y,
                              Constants::PLANE_DISTACE_OF_CANVAS};
    // Drops must reach what lies under the card, not the card itself.
    UnlockCard(false);
}

void Draggable::OnDrag(const engine::PointerEventData& eventData) {
    if (!canDrag || !isOnDrag) return;
    const Vector3 touch = TouchWorldPoint(eventData);
    const Vector3 now = transform().position();
    // With the card at x = 300 and the press at 320 the offset is -20, so a finger at 400 puts the
    // card at 380. The depth is kept as it is, because the lift towards the camera may still be
    // running.
    transform().SetPosition({touch.x + clickOffset.x, touch.y + clickOffset.y, now.z});
    MovePlaceHolder();
}

void Draggable::OnEndDrag(const engine::PointerEventData&) {
    // After ForceStopDrag the finger's own release still arrives; the drag flag is off by then, so
    // the second call does nothing.
    if (!canDrag || !isOnDrag) return;
    SetOnDrag(false);
    tilt_.Kill();
    ShrinkCard();
    // This has to come before MoveCard, since it may write the slot's position and angle into the
    // destination that the flight reads.
    DestroyPlaceHolder();
    MoveCard(Constants::MOVE_ANIM_TIME);
}

void Draggable::CreateNewPlaceholder() {
    // The slot goes under the card's current parent, so this must run while the card is still in
    // its container.
    placeHolder = scene().CreateGameObject("PlaceHolder", transform().parent());
    if (const auto* rect = gameObject().GetComponent<engine::RectTransform>())
        placeHolder->AddComponent<engine::RectTransform>(rect->sizeDelta());
    else
        placeHolder->AddComponent<engine::RectTransform>(Constants::cardSize);
    // The slot takes over the card's pose because a returning card flies to the slot's position
    // and angle.
    placeHolder->transform().SetLocalPosition(transform().localPosition());
    placeHolder->transform().SetLocalEulerAngles(transform().localEulerAngles());
    placeHolder->transform().SetLocalScale(transform().localScale());
}

void Draggable::MovePlaceHolder() {
    if (placeHolder == nullptr || placeholderParent == nullptr) return;
    engine::Transform& slot = placeHolder->transform();
    engine::Transform& container = placeholderParent->transform();
    if (slot.parent() != &container) slot.SetParent(&container, true);

    const auto& children = container.children();
    const int current = slot.GetSiblingIndex();
    // Past every card: the last place, which the slot may already hold.
    int candidate = static_cast<int>(children.size()) - 1;
    const float cardX = transform().position().x;
    bool passedSequence = false;
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        // The slot is itself one of the children. Compared with its own place it yields its own
        // index, which counts as no change.
        const bool melded = CheckIfThisChildIsOnSequence(*children[static_cast<size_t>(i)]);
        // Inside a meld block only its first card is compared: the slot goes before the block
        // or after it, never between two melded cards.
        if (passedSequence && melded) continue;
        if (cardX < children[static_cast<size_t>(i)]->position().x) {
            // Taking the slot out moves the children behind it down by one. With slot, A, B, C and
            // the card left of C, i is 3 and the candidate 2, giving A, B, slot, C. A slot that
            // comes from behind i takes i itself.
            candidate = current < i ? i - 1 : i;
            break;
        }
        if (melded) passedSequence = true;
    }
    // Listeners hear only of real changes, not of each movement of the finger.
    if (candidate == current) return;
    slot.SetSiblingIndex(candidate);
    placeHolderSiblingIndex = candidate;
    OnPlaceHolderChangePos.Invoke();
}

void Draggable::DestroyPlaceHolder() {
    // A drop elsewhere has replaced parentToReturnTo by now; if it is unchanged, the card goes
    // home.
    const bool returning = cardDestination.parentToReturnTo == previousParent_;
    if (placeHolder != nullptr) {
        engine::Transform& slot = placeHolder->transform();
        if (returning) {
            // The slot may have moved since the lift, so its present place replaces the one noted
            // at the start of the drag.
            cardDestination.position = slot.position();
            cardDestination.cardRotationZAngle = NormalizedAngle(slot.eulerAngles().z);
            placeHolderSiblingIndex = slot.GetSiblingIndex();
        }
        // Detached at once, so the container's children no longer include the slot even if its
        // destruction comes later. The index above must be read before this.
        slot.SetParent(nullptr, true);
        scene().Destroy(placeHolder);
        placeHolder = nullptr;
    }
    // Kept for the landing, where SetNewParent uses it to choose between the remembered slot and a
    // plain arrival.
    returnsToPlaceholder_ = returning;
    // The hand closes the gap the card leaves.
    if (!returning) OnPlaceHolderChangePos.Invoke();
    // Listeners last for one drag only and have to register again for the next.
    OnPlaceHolderChangePos.Clear();
}

void Draggable::ChangeCardParent(engine::GameObject* newParent) {
    Card* self = dynamic_cast<Card*>(this);
    DropZone* zone =
        previousParent_ != nullptr ? previousParent_->GetComponent<DropZone>() : nullptr;
    if (zone != nullptr && self != nullptr) {
        // The zone does the reparenting itself; a card without a zone, or an object that is no
        // Card, is moved directly below.
        zone->UnparentChild(self, newParent);
    } else {
        SetCardParent(newParent);
    }
}

void Draggable::RotationDragEffect() {
    const float deltaTime = scene().clock().deltaTime();
    const Vector3 now = transform().position();
    // A frozen clock measures no speed.
    if (deltaTime <= 0.0f) return;
    // lastPosition is not updated on a frozen frame, so the distance covered meanwhile counts in
    // the next measured one.
    velocity = (now - lastPosition) / deltaTime;
    CalculateNewCardRotation();
    // Each frame the tilt turns as a fresh quick turn towards the new target would in its
    // first frame. A tween started here would only be shown from the next frame on and be
    // replaced before it moved, so the step is taken directly; it also takes over from the
    // levelling turn of the lift.
    tilt_.Kill();
    // The cap matters on slow frames: at 0.3 s the share would be 1.2, and the tilt would
    // overshoot its target.
    const float step = engine::EaseValue(engine::kDefaultEase,
                                         std::min(1.0f, deltaTime / Constants::QUICK_ANIM_TIME));
    const Vector3 euler = transform().localEulerAngles();
    const auto toward = [step](float from, float to) {
        // Turns the short way round: from 350 to 10 the raw gap is -340, which becomes +20.
        float gap = std::fmod(to - from, 360.0f);
        if (gap > 180.0f) gap -= 360.0f;
        if (gap < -180.0f) gap += 360.0f;
        return from + gap * step;
    };
    transform().SetLocalEulerAngles({toward(euler.x, newRotation.x), toward(euler.y, newRotation.y),
                                     toward(euler.z, newRotation.z)});
    lastPosition = now;
}

void Draggable::CalculateNewCardRotation() {
    const float limit = Constants::DRAG_MAX_ANGLE;
    // Vertical speed tilts about x, horizontal speed about y with the opposite sign. One unit per
    // second already gives the full 18 degrees: a velocity of (2, 0.5) yields x = 9 and y = -18.
    newRotation.x = std::clamp(limit * velocity.y, -limit, limit);
    newRotation.y = std::clamp(-limit * velocity.x, -limit, limit);
    newRotation.z = 0.0f;
}

bool Draggable::CheckIfThisChildIsOnSequence(const engine::Transform& child) {
    const Card* card = DropZone::CardOf(child.gameObject());
    return card != nullptr && card->inSequence() != nullptr;
}

// ---- flights ------------------------------------------------------------------------------

void Draggable::StopFlight() {
    flightMove_.Kill();
    flightHop_.Kill();
    flightTurn_.Kill();
    flightTurnBack_.Kill();
}

void Draggable::MoveCard(float animTime) {
    // Whatever else steers the card is stopped first, so a new flight can start in the middle of
    // an old one. The caller sets cardDestination before the call.
    StopFlight();
    StopLayout();
    UnlockCard(true);
    Unzoom(nullptr);
    if (cardShadow != nullptr) cardShadow->StartShadowAnimation();
    RotateCard(cardDestination.cardRotationZAngle, animTime);
    // The flight heads for the position known now, while the container is read again on landing.
    flightMove_ = Tweens::Move(transform(), cardDestination.position, animTime).OnComplete([this] {
        FinishCardAnim();
    });
    // Up towards the camera for the first half, down to rest for the second.
    const float half = animTime / 2.0f;
    flightHop_ = engine::Tweens::NewSequence()
                     .Append(Tweens::LocalMoveZ(transform(), Constants::DRAG_CARD_Z_DISTANCE, half))
                     .Append(Tweens::LocalMoveZ(transform(), 0.0f, half));
    flightHop_.SetTarget(transform());
}

void Draggable::RotateCard(float /*angle*/, float animTime) {
    // Callers pass the destination's angle; the destination is what counts.
    const Vector3 target{0.0f, 0.0f, cardDestination.cardRotationZAngle};
    const bool endsReversed = CheckIfCardShouldBeReversed(cardDestination.parentToReturnTo);
    // If the card already shows the side its destination needs, one plain turn is enough.
    if (endsReversed == _isReversed) {
        flightTurn_ = Tweens::LocalRotate(transform(), target, animTime);
        return;
    }
    // Edge-on at the first third, the other face from there on.
    const float third = animTime / 3.0f;
    // For a flight of 0.33 s each third is 0.11 s: the card is edge-on at 0.11 s and flat again at
    // about 0.22 s plus a frame, before the move itself ends.
    flightTurn_ =
        Tweens::LocalRotate(transform(), target + kQuarterTurnY, third).OnComplete([this, target] {
            ToggleFace();
            // At 90 and at -90 degrees the card is seen edge-on, so the jump does not show, and
            // the new face turns in from the other side.
            transform().SetLocalEulerAngles(target - kQuarterTurnY);
        });
    // The extra frame lets the first turn finish and swap the face before this one starts.
    flightTurnBack_ = Tweens::LocalRotate(transform(), target, third)
                          .SetDelay(third + scene().clock().deltaTime())
                          .OnComplete([this, target] { transform().SetLocalEulerAngles(target); });
}

// Cards in a bot's hand and in the stock are reversed; anywhere else, or without a container, they
// are not.
bool Draggable::CheckIfCardShouldBeReversed(const engine::GameObject* container) {
    if (container == nullptr) return false;
    return container->GetComponent<BotHand>() != nullptr ||
           container->GetComponent<CardStock>() != nullptr;
}

void Draggable::FinishCardAnim() {
    if (cardShadow != nullptr) {
        cardShadow->StopShadowAnimation();
        cardShadow->RefreshShadow();
    }
    SetNewParent();
    // This replaces the unlocked state of the flight: a card that ends reversed takes no touches.
    UnlockCard(!_isReversed);
    // One frame later, so the callbacks find the card settled in its container.
    Invoke(
        "RunDelayedCalback", [this] { RunDelayedCalback(); }, scene().clock().deltaTime());
}

void Draggable::SetNewParent() {
    engine::GameObject* destination = cardDestination.parentToReturnTo;
    const bool returning = returnsToPlaceholder_;
    // Cleared before the early return as well, so a later flight cannot mistake itself for a
    // return to the slot.
    returnsToPlaceholder_ = false;
    if (destination == nullptr) {
        engine::Log::Error("The card " + gameObject().name() + " has landed without a container");
        return;
    }
    DropZone* zone = destination->GetComponent<DropZone>();
    Card* self = dynamic_cast<Card*>(this);
    if (zone != nullptr && self != nullptr) {
        if (returning) {
            // The index was saved when the placeholder was removed, so the card fills the gap that
            // the hand kept open.
            zone->AssignNewChild(self, placeHolderSiblingIndex);
            // The hand locked at the start of the drag takes touches again.
            zone->UnlockZone();
        } else {
            zone->AssignNewChild(self);
        }
    } else {
        SetCardParent(destination);
        CheckIfNewParentIsDeck(destination);
    }
    // The next drag or change of parent starts from this container.
    previousParent_ = destination;
}

void Draggable::CheckIfNewParentIsDeck(engine::GameObject* newParent) {
    // Runs after the card has been parented, so the refreshed count can include it.
    if (CardStock* stock = newParent->GetComponent<CardStock>()) stock->RefreshCardsCountText();
}

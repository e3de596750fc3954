#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Vector3.h"
#include "engine/input/EventHandlers.h"
#include "engine/tween/TweenHandle.h"
#include "table/CardDestination.h"

namespace engine {
class CanvasGroup;
class CloneMap;
class GameObject;
class Transform;
}  // namespace engine

class CardShadow;

// Base of every card on the table: lifting a card out of its hand, carrying it under the
// finger with a tilt while an empty slot (the placeholder) stays open in the hand beneath it,
// and the one flight by which every card travels (MoveCard), turning face up or face down on
// the way when its destination asks for it.
//
// A card is always the child of exactly one object: a container, or, while in the air, the
// card holder (the scene object tagged "CardHolder").
class Draggable : public engine::Cloneable<Draggable>,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    Draggable() = default;
    // A copy takes the settings; a drag, a flight and their callbacks stay with the original.
    Draggable(const Draggable& other);
    ~Draggable() override;

    // --- Fields, in declaration order --------------------------------------------------------

    // The container the card belonged to before it was lifted; after landing, the one it
    // landed in. Only compared, never owned.
    engine::GameObject* previousParent() const { return previousParent_; }
    void SetPreviousParent(engine::GameObject* parent) { previousParent_ = parent; }

    // The card's own touch group; with its touch flag off the card is transparent to touches.
    engine::CanvasGroup* canvasGroup = nullptr;
    // The card is selected: raised and enlarged in its hand.
    bool isCardZoomed = false;
    // Where the card goes when it is next moved.
    CardDestination cardDestination;
    // The card holder; found by its tag on creation, or on first use when it came later.
    engine::GameObject* originAnimationTransform = nullptr;
    // World position of the card when the current drag began.
    engine::Vector3 screenPoint{};
    // Card position minus the touch point at the start of the drag.
    engine::Vector3 clickOffset{};
    // The current drag was accepted.
    bool canDrag = false;
    // Set through SetOnDrag, which wakes the frame step for the drag.
    bool isOnDrag = false;
    // The empty slot in the origin container, only during a drag.
    engine::GameObject* placeHolder = nullptr;
    engine::GameObject* placeholderParent = nullptr;
    int placeHolderSiblingIndex = 0;
    CardShadow* cardShadow = nullptr;
    // Card world position at the end of the last tilt step, and the speed since then.
    engine::Vector3 lastPosition{};
    engine::Vector3 velocity{};
    // The tilt target in degrees (x and y used).
    engine::Vector3 newRotation{};
    // Run one frame after a flight has landed. Subscribers remove their own hook again
    // (UnregisterAction with the key they gave) or Card::ResetActions clears them all.
    engine::CallbackList<> OnAnimationFinishCB;
    // Run whenever the placeholder changes its index; the hand lays itself out again there.
    // Emptied at the end of every drag.
    engine::CallbackList<> OnPlaceHolderChangePos;
    engine::Vector3 beforeZoomLocalPos{};

    // --- Operations --------------------------------------------------------------------------

    // Adds / removes a finish callback; the key ({owner, "Name"}) identifies it for removal.
    void RegisterAction(std::function<void()> callback, engine::CallbackKey key);
    void UnregisterAction(const engine::CallbackKey& key);

    // True when the card's parent is a hand (a bot's hand counts); that hand is then locked.
    bool CanDrag();
    void GrowCard();
    void ShrinkCard();
    // Drops this card back to its place and size unless it is `card`; none means this card.
    void Unzoom(const Draggable* card = nullptr);

    // Flies to cardDestination in `animTime` seconds, lands in its container as the last
    // child (or in the slot of the placeholder when it returns from a drag), turns its touch
    // flag to face-up, and runs OnAnimationFinishCB one frame after landing.
    void MoveCard(float animTime);
    // Turns to (0, 0, cardDestination.cardRotationZAngle), flipping over on the way when the
    // destination wants the other face (face down in a bot's hand or the stock, else face up).
    void RotateCard(float angle, float animTime);
    void SetReturnPoint(const CardDestination& destination) { cardDestination = destination; }
    // A child of `parent`, keeping its world position, and scaled to `parent`'s size.
    void SetCardParent(engine::GameObject* parent);
    // The card's own touch flag.
    void UnlockCard(bool state);
    // Ends a running drag exactly as if the finger had been lifted.
    void ForceStopDrag();
    void RunDelayedCalback();

    // The card holder of this card's scene, found and kept on first need.
    engine::GameObject* CardHolder();

    // Places the card in its hand's fan: local position and rotation over `time` seconds, local
    // scale over `scaleTime`. A layout animation already heading for the same value is left to
    // run and one heading elsewhere is replaced, so laying a hand out again costs next to
    // nothing when nothing moved.
    void AnimateLayout(engine::Vector3 localPosition, engine::Vector3 localEuler,
                       engine::Vector3 localScale, float time, float scaleTime);
    // Changes whenever this card's layout animations are replaced or stopped (a drag, a zoom,
    // a flight, a reset). No two cards ever share a value, so a hand that remembers what it
    // last asked of a card, and this value, knows whether that request still stands.
    uint64_t layoutEpoch() const { return layoutEpoch_; }
    // The newest epoch of any card: while it has not moved, no card's layout has changed.
    static uint64_t latestLayoutEpoch();

    // --- Touch handlers ----------------------------------------------------------------------

    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;
    void OnBeginDrag(const engine::PointerEventData& eventData) override;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    // Touch group, card holder, empty destination, shadow; the "ForceStopDrag" message.
    void Awake() override;
    void Update() override;
    void SetOnDrag(bool onDrag);
    void OnDestroy() override;

    // Face down. Read and written through Card::isReversed, which also swaps the picture.
    bool _isReversed = false;

    // Face down after landing in `container`: a bot's hand and the stock hide the face.
    static bool CheckIfCardShouldBeReversed(const engine::GameObject* container);
    // Turns the card over; Card swaps the picture as well.
    virtual void ToggleFace() { _isReversed = !_isReversed; }
    // Ends the fan's layout animations of this card (a flight or a zoom takes over).
    void StopLayout();

    // The selection's animations (ZoomCard, Unzoom).
    engine::TweenHandle zoomScale_;
    engine::TweenHandle zoomMove_;

private:
    void CreateNewPlaceholder();
    void MovePlaceHolder();
    void DestroyPlaceHolder();
    void ChangeCardParent(engine::GameObject* newParent);
    void RotationDragEffect();
    void CalculateNewCardRotation();
    static bool CheckIfThisChildIsOnSequence(const engine::Transform& child);
    void FinishCardAnim();
    void SetNewParent();
    static void CheckIfNewParentIsDeck(engine::GameObject* newParent);
    // The touch point on the table's plane.
    static engine::Vector3 TouchWorldPoint(const engine::PointerEventData& eventData);
    void StopFlight();

    engine::GameObject* previousParent_ = nullptr;
    // The running flight, so a new flight or a drag replaces it rather than racing it.
    engine::TweenHandle flightMove_;
    engine::TweenHandle flightHop_;
    engine::TweenHandle flightTurn_;
    engine::TweenHandle flightTurnBack_;
    // The flight under way brings the card back into the placeholder's slot after a drag.
    bool returnsToPlaceholder_ = false;
    engine::TweenHandle tilt_;
    // Held, not just named: the fan is laid out after every move, and asking a held tween
    // whether it still runs costs no reference counting.
    struct LayoutTween {
        std::shared_ptr<engine::Tween> tween;
        engine::Vector3 target{};
    };
    LayoutTween layoutMove_;
    LayoutTween layoutRotate_;
    LayoutTween layoutScale_;
    void NewLayoutEpoch();
    // Last, so that it lies beside the data Card declares first (rank, suit, meld), which the
    // hand reads in the same pass.
    uint64_t layoutEpoch_ = 0;
};

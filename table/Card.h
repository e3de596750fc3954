#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Color.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Sprite.h"
#include "rules/CardFace.h"
#include "rules/Enumerations.h"
#include "table/Constants.h"
#include "table/Draggable.h"
#include "table/IResettable.h"

namespace engine {
class CloneMap;
class Image;
class RectTransform;
}  // namespace engine

class CardsSequence;

// One physical card on the table: its identity, rank, suit and the meld it belongs to, and how
// it looks: front or back picture, the coloured bar of its meld ("ColorBar"), the darkened look
// of a card that may not be used now, the raised look of the card selected for discarding.
class Card : public engine::Cloneable<Card, Draggable>,
             public IResettable,
             public engine::IPointerClickHandler {
public:
    Card() = default;
    Card(CardValue value, CardColor color) : cardValue(value), cardColor(color) {}
    // A copy is in no meld: the meld lists the original, not the copy.
    Card(const Card& other);
    // Leaves the lists of all melds, so that no meld keeps a dangling card.
    ~Card() override;

    // --- Data --------------------------------------------------------------------------------

    // Set on the template, never changed at run time.
    CardValue cardValue = CardValue::Ace;
    CardColor cardColor = CardColor::clubs;
    // The meld bar: the image on the child "ColorBar". None: the card never shows a bar.
    engine::Image* sequenceIndicator = nullptr;

private:
    // Read and written with the rank and suit by the meld finder and the fan layout after
    // every move, so they are kept beside them (and beside the layout state that ends
    // Draggable): one look at a card reaches all of them.
    CardsSequence* inSequence_ = nullptr;
    // Every meld whose list holds this card. A dissolved meld keeps its list, so this can be
    // more than inSequence_; a card that goes away takes itself out of all of them.
    std::vector<CardsSequence*> listedIn_;

public:
    // From the first two characters of the object name, read on creation; 0 when they are not
    // a two-digit number.
    int32_t cardID() const { return cardID_; }

    // The meld this card belongs to in its hand; none for deadwood. Written only by
    // CardsSequence and cleared by the card's own reset.
    CardsSequence* inSequence() const { return inSequence_; }

    // The rank held to MIN_POINTS_PER_CARD..MAX_POINTS_PER_CARD: ace 1, pictures 10.
    int32_t GetCardPointsValue() const;
    // Rank and suit, as the rules read them.
    CardFace face() const { return {cardValue, cardColor}; }

    // --- Presentation ------------------------------------------------------------------------

    // Run one frame after the spin of RotateCard(time) has ended.
    engine::CallbackList<> OnReverseAnimationFinishCB;
    // The card's own picture; its colour is the tint.
    engine::Image* cardImage = nullptr;
    engine::Sprite cardBackSprite;
    // One front per card set; filled by LoadGraphics.
    std::vector<engine::Sprite> cardFrontSprite;
    int32_t currentCardSet = 0;
    engine::RectTransform* rt = nullptr;
    // Shown darkened.
    bool cardIsDisabled = false;

    // Face down. Setting it on a card with a meld bar also shows the back (bar hidden) or the
    // front of the current set (bar shown).
    bool isReversed() const { return _isReversed; }
    void SetIsReversed(bool reversed);

    void LoadGraphics();
    // "Cards/<set>/<suit>/<suit>_<Rank>", e.g. "Cards/0/hearts/hearts_Queen".
    std::string GetCardPath(int32_t setID) const;
    void SwitchCardSet(int32_t i);

    // The half-turn spin of a card going back to the stock: 0 to 90 degrees about y in
    // `time`, then on to 180 in another `time`; OnReverseAnimationFinishCB one frame after.
    void RotateCard(float time);
    using Draggable::RotateCard;
    // Mirrored first when `changeScale`; then the other face.
    void FlipCard(bool changeScale);
    void FinishFlipCardAnim();
    void RunOnReverseCallback();
    // Scale one, no rotation, touch flag on for a face-up card.
    void ResetCardPositionAndRotation();

    // The meld's colour on the bar, when `sequence` is given.
    void CopySequenceSchema(const CardsSequence* sequence);
    // Colours the meld bar (darkened too on a disabled card); without a bar, logs the fault.
    void SetSequenceIndicatorColor(engine::Color color);
    // The bar at the card's origin when `state`, else at its far edge.
    void SwitchSequenceIndicatorPosition(bool state);
    bool hasSequenceIndicator() const { return sequenceIndicator != nullptr; }
    // The bar's colour; invisible for a card without a bar.
    engine::Color sequenceIndicatorColor() const;

    // Darkened, bar included: a card the player may not use now.
    void DisableColorCard();
    void NormalColorCard();

    // Selects the card in its hand (raised by 50 and enlarged by 1.15) as the candidate for
    // discarding; a second call on the selected card discards it. Unless `zoomIsForced`, only
    // in the human's discard turn with time left and for a card that may be discarded.
    void ZoomCard(bool zoomIsForced);
    // No finish callbacks of either kind.
    void ResetActions();

    // --- Resettable --------------------------------------------------------------------------

    // Out of its meld, no bar colour, face down, ignoring touches, normal colour, no callbacks.
    void ResetState() override;
    void RegisterResetable() override;

    // A tap selects the card (ZoomCard(false)).
    void OnPointerClick(const engine::PointerEventData& eventData) override;

    // The number written by the first two characters of `objectName`, or the reason it is none.
    static std::optional<int32_t> ParseCardID(const std::string& objectName, std::string& failure);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void ToggleFace() override { SetIsReversed(!isReversed()); }

private:
    friend class CardsSequence;

    void ShowFace();
    void StopSpin();

    int32_t cardID_ = 0;
    engine::TweenHandle spinFirstHalf_;
    engine::TweenHandle spinSecondHalf_;
};

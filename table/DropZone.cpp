/*
 * Keeps cards as direct children of the zone's object, so the child order is the only record of
 * which cards it holds. A drop passes through the pointer handler, which checks the drag and the
 * turn, registers the move and then calls the card overload; that one only sets the card's
 * destination and moves nothing. Adopting and releasing reparent the card at once, while returning
 * to the stock deals the cards out on timers. The referee and the stock are looked up lazily and
 * kept once found.
 */
#include "table/DropZone.h"

#include <typeinfo>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/tween/AnimationExtension.h"
#include "engine/tween/Timer.h"
#include "engine/ui/CanvasGroup.h"
#include "table/Card.h"
#include "table/CardDestination.h"
#include "table/CardSounds.h"
#include "table/CardStock.h"
#include "table/CardsExtensions.h"
#include "table/MatchReferee.h"

namespace {

// Cards go back to the stock one after another, this far apart.
constexpr float kReturnToDeckInterval = 0.2f;

}  // namespace

// Hands look their cards up after every move, so a component that is exactly a Card is
// recognised by its type first; the general search also finds classes derived from Card.
Card* DropZone::CardOf(const engine::GameObject& object) {
    const engine::Component* transform = &object.transform();
    for (const auto& component : object.components()) {
        if (component.get() == transform) continue;
        const engine::Component& candidate = *component;
        // An exact type match makes the static_cast valid. A class derived from Card fails this
        // test and is left to GetComponent below.
        if (typeid(candidate) == typeid(Card)) return static_cast<Card*>(component.get());
    }
    return object.GetComponent<Card>();
}

void DropZone::Awake() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    Referee();
    StockPile();
}

// Only the touch group is remapped to the clone's own; the referee and the stock belong to the
// scene, not to the zone.
void DropZone::RemapReferences(const engine::CloneMap& map) {
    canvasGroup = map.Get(canvasGroup);
}

// Only a successful search is remembered: while the result is null, each call searches again, so
// callers must handle null.
MatchReferee* DropZone::Referee() {
    if (referee == nullptr) referee = MatchReferee::InScene(scene());
    if (referee == nullptr) referee = scene().FindObjectOfType<MatchReferee>(true);
    return referee;
}

CardStock* DropZone::StockPile() {
    // The stock switches itself off between games, so inactive objects are searched too.
    if (stock == nullptr) stock = scene().FindObjectOfType<CardStock>(true);
    return stock;
}

// ---- adopting and releasing ---------------------------------------------------------------

void DropZone::AssignNewChild(Card* child) {
    if (child == nullptr) return;
    CardSounds::CardDropped(scene());
    child->transform().SetParent(&transform(), true);
    engine::AnimationExtension::AnimateParentScale(child->transform(), 1.0f);
}

void DropZone::AssignNewChild(Card* child, int /*cardOrder*/) {
    // Goes through the virtual one-argument overload, so a derived zone that overrides only that
    // one is reached from here too.
    AssignNewChild(child);
}

void DropZone::UnparentChild(Card* child, engine::GameObject* newParent) {
    if (child == nullptr) return;
    // With no new parent the card is detached and has no parent at all.
    child->transform().SetParent(newParent != nullptr ? &newParent->transform() : nullptr, true);
    engine::AnimationExtension::AnimateParentScale(child->transform(), 1.0f);
}

// ---- drops --------------------------------------------------------------------------------

void DropZone::OnDrop(const engine::PointerEventData& eventData) {
    Card* card =
        eventData.pointerDrag != nullptr ? eventData.pointerDrag->GetComponent<Card>() : nullptr;
    // Not a card, or a drag that was already ended (ForceStopDrag) and is flying home.
    if (card == nullptr || !card->isOnDrag) return;
    MatchReferee* turn = Referee();
    if (turn == nullptr) return;
    if (!turn->IsHumansDiscardTurn() || !turn->IsValidCardToDiscard(card)) return;
    // A card dropped back on the zone it was lifted from registers no move and keeps the
    // destination it already had.
    if (card->previousParent() == &gameObject()) return;
    turn->RegisterDroppedCard(card);
    OnDrop(card);
}

void DropZone::OnDrop(Card* card) {
    if (card == nullptr) return;
    card->SetReturnPoint(CardDestination(&gameObject(), transform().position(), 0.0f));
}

// ---- touches ------------------------------------------------------------------------------

void DropZone::LockZone() {
    isLocked_ = true;
    SetTouchFlag(false);
}

void DropZone::UnlockZone() {
    isLocked_ = false;
    SetTouchFlag(true);
}

void DropZone::SetTouchFlag(bool on) {
    if (canvasGroup != nullptr) canvasGroup->blocksRaycasts = on;
}

// ---- cards --------------------------------------------------------------------------------

std::vector<Card*> DropZone::GetCardsFromZone() const {
    std::vector<Card*> cards;
    CollectCardsFromZone(cards);
    return cards;
}

void DropZone::CollectCardsFromZone(std::vector<Card*>& out) const {
    out.clear();
    const auto& children = transform().children();
    out.reserve(children.size());
    for (const engine::Transform* child : children) {
        if (Card* card = CardOf(child->gameObject())) out.push_back(card);
    }
}

void DropZone::ReturnCardsToDeck() {
    // The list is taken before any card leaves, since dealing a card reparents it and would change
    // the children being walked.
    const std::vector<Card*> cards = GetCardsFromZone();
    if (cards.empty()) return;
    CardStock* pile = StockPile();
    if (pile == nullptr) {
        engine::Log::Error("ReturnCardsToDeck: there is no stock pile in the scene");
        return;
    }
    engine::GameObject& stockObject = pile->StockObject();
    const CardDestination destination(&stockObject, stockObject.transform().position(), 0.0f);
    for (size_t i = 0; i < cards.size(); ++i) {
        Card* card = cards[i];
        // The delay grows with the index: four cards get 0, 0.2, 0.4 and 0.6 s. The destination is
        // captured by value because the timers outlive this call.
        engine::Timer(scene(), kReturnToDeckInterval * static_cast<float>(i),
                      [card, destination] { CardsExtensions::DealCard(card, destination); });
    }
}

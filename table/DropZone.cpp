#include "table/DropZone.h"

#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "rules/Card.h"

namespace {

// The card on a container's child, if any. Hands look their cards up after every move, so a
// component that is exactly a Card is recognised by its type first; the general search also
// finds classes derived from Card.
Card* CardOf(const engine::GameObject& object) {
    const engine::Component* transform = &object.transform();
    for (const auto& component : object.components()) {
        if (component.get() == transform) continue;
        if (typeid(*component) == typeid(Card)) return static_cast<Card*>(component.get());
    }
    return object.GetComponent<Card>();
}

}  // namespace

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

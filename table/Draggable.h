#pragma once

#include "engine/Component.h"

namespace engine {
class CloneMap;
class GameObject;
}  // namespace engine

// Base of every card on the table: what a card keeps so that it can be lifted out of a
// container, carried and landed. So far that is the face-down flag and the container the card
// last belonged to; the touch handlers and the flights build on these two fields.
class Draggable : public engine::Cloneable<Draggable> {
public:
    // The container the card belonged to before it was lifted; after landing, the one it
    // landed in. Only compared, never owned.
    engine::GameObject* previousParent() const { return previousParent_; }
    void SetPreviousParent(engine::GameObject* parent) { previousParent_ = parent; }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    // Face down. Read and written through Card::isReversed, which also owns the picture swap.
    bool _isReversed = false;

private:
    engine::GameObject* previousParent_ = nullptr;
};

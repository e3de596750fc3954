#pragma once

#include "engine/CallbackList.h"
#include "engine/Component.h"

namespace engine {
class Scene;
}

// The moments a card of one table makes a sound. The scene builder puts it on the table and
// wires the sound player to it; a table without it, or before it is wired, is silent. Each
// scene has its own, so one table's cards are never heard through another's.
class CardSounds : public engine::Cloneable<CardSounds> {
public:
    // A card is picked up: lifted by the finger or dealt.
    engine::CallbackList<> OnPickCardCB;
    // A card is put into a container.
    engine::CallbackList<> OnDropCardCB;

    // The table of `scene`, registered by its creation step; none before it and after it went.
    static CardSounds* InScene(const engine::Scene& scene);
    // The moments raised on the table of `scene`, if it has one.
    static void CardPicked(const engine::Scene& scene);
    static void CardDropped(const engine::Scene& scene);

protected:
    void Awake() override;
    void OnDestroy() override;
};

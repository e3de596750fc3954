/*
 * Lets callers raise a card sound knowing only the scene: Awake registers the component there, the
 * static calls look it up, and OnDestroy takes it out.
 */
#include "table/CardSounds.h"

#include "engine/Scene.h"

CardSounds* CardSounds::InScene(const engine::Scene& scene) {
    return scene.Registered<CardSounds>();
}

void CardSounds::CardPicked(const engine::Scene& scene) {
    if (CardSounds* sounds = InScene(scene)) sounds->OnPickCardCB.Invoke();
}

void CardSounds::CardDropped(const engine::Scene& scene) {
    if (CardSounds* sounds = InScene(scene)) sounds->OnDropCardCB.Invoke();
}

void CardSounds::Awake() {
    scene().Register(*this);
}

void CardSounds::OnDestroy() {
    scene().Unregister(*this);
}

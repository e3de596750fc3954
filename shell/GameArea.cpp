/*
 * Makes the table screen findable through its scene from its creation until its destruction.
 */
#include "shell/GameArea.h"

#include "engine/Scene.h"

GameArea* GameArea::InScene(const engine::Scene& scene) {
    return scene.Registered<GameArea>();
}

void GameArea::Awake() {
    scene().Register(*this);
    IHUD::Awake();
}

void GameArea::OnDestroy() {
    scene().Unregister(*this);
}

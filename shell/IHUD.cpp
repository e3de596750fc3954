/*
 * Fills in the screen's touch group and match controller on creation, keeping those already set,
 * and redirects both through the clone map after copying.
 */
#include "shell/IHUD.h"

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "match/GameManager.h"

void IHUD::Awake() {
    if (!cg) cg = gameObject().GetComponent<engine::CanvasGroup>();
    if (!gameManager) gameManager = GameManager::InScene(scene());
    // A second, wider search, made only when InScene gave none.
    if (!gameManager) gameManager = scene().FindObjectOfType<GameManager>(true);
}

void IHUD::RemapReferences(const engine::CloneMap& map) {
    cg = map.Get(cg);
    gameManager = map.Get(gameManager);
}

#include "app/SceneLoadBridge.h"

#include "engine/SceneManager.h"

void SceneLoadBridge::Update() {
    engine::SceneManager& manager = engine::SceneManager::Instance();
    if (!manager.loadPending()) return;
    // Taking the request: the manager has no way to drop a pending load but to start afresh.
    manager.Clear();
    if (registerScenes) registerScenes();
    if (onLoadRequested) onLoadRequested();
}

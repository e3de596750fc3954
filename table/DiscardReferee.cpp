/*
 * Looks the referee up by type among the scene's registered objects.
 */
#include "table/DiscardReferee.h"

#include "engine/Scene.h"

DiscardReferee* DiscardReferee::InScene(const engine::Scene& scene) {
    return scene.Registered<DiscardReferee>();
}

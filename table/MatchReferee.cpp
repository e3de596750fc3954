/*
 * Looks the referee up in the scene on each call, caching nothing.
 */
#include "table/MatchReferee.h"

#include "engine/Scene.h"

MatchReferee* MatchReferee::InScene(const engine::Scene& scene) {
    return scene.Registered<MatchReferee>();
}

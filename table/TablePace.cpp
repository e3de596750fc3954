/*
 * Awake puts the component in its scene's registry, where InScene finds it until OnDestroy.
 */
#include "table/TablePace.h"

#include "engine/Scene.h"

const TablePace* TablePace::InScene(const engine::Scene& scene) {
    return scene.Registered<TablePace>();
}

void TablePace::Awake() {
    scene().Register(*this);
}

void TablePace::OnDestroy() {
    scene().Unregister(*this);
}

// The cost of one empty frame of a scene shaped like the table: a few hundred objects in a
// shallow tree, each with a component that runs every frame.
#include <benchmark/benchmark.h>

#include "engine/Scene.h"

namespace {

class Spinner : public engine::Cloneable<Spinner> {
protected:
    void Update() override {
        auto e = transform().localEulerAngles();
        e.z += 1;
        transform().SetLocalEulerAngles(e);
    }
};

void BM_SceneStep(benchmark::State& state) {
    engine::Scene scene;
    for (int group = 0; group < 10; ++group) {
        auto* parent = scene.CreateGameObject("group");
        for (int i = 0; i < 25; ++i) {
            auto* obj = scene.CreateGameObject("item", &parent->transform());
            obj->AddComponent<Spinner>();
        }
    }
    for (auto _ : state) scene.Step(1.0f / 60);
}
BENCHMARK(BM_SceneStep);

}  // namespace

#pragma once

#include "engine/Component.h"

namespace engine {
class Scene;
}

// How fast the table plays, as the player chose it: the bots' thinking time and the round
// end's pauses are multiplied by delayScale() by those that wait for them. One per scene,
// registered while it lives.
class TablePace : public engine::Cloneable<TablePace> {
public:
    // About a third of the normal waits.
    static constexpr float kFastScale = 1.0f / 3.0f;

    void SetFast(bool fast) { fast_ = fast; }
    bool fast() const { return fast_; }
    // 1 at the normal pace, kFastScale at the fast one.
    float delayScale() const { return fast_ ? kFastScale : 1.0f; }

    // The pace of `scene`'s table; none when it has none (then play at the normal pace).
    static const TablePace* InScene(const engine::Scene& scene);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool fast_ = false;
};

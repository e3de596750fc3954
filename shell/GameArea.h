#pragma once

#include "shell/IHUD.h"

namespace engine {
class Scene;
}

// The table screen the match is played on.
class GameArea : public engine::Cloneable<GameArea, IHUD> {
public:
    // The scene's table screen: registered by its creation step, none before it and after it went.
    static GameArea* InScene(const engine::Scene& scene);

protected:
    void Awake() override;
    void OnDestroy() override;
};

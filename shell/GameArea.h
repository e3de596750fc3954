#pragma once

#include "shell/IHUD.h"

// The table screen the match is played on.
class GameArea : public engine::Cloneable<GameArea, IHUD> {
public:
    // The scene's table screen: set on creation, cleared when it goes.
    static inline GameArea* instance = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
};

#include "shell/GameArea.h"

void GameArea::Awake() {
    instance = this;
    IHUD::Awake();
}

void GameArea::OnDestroy() {
    if (instance == this) instance = nullptr;
}

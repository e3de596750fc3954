#include "engine/tween/TweenManager.h"

namespace engine {

void TweenManager::Step() {}
void TweenManager::OnObjectDestroyed(GameObject&) {}

}  // namespace engine

#include "engine/input/EventSystem.h"

namespace engine {

void EventSystem::ProcessFrame() {}
void EventSystem::OnObjectDestroyed(GameObject&) {}

}  // namespace engine

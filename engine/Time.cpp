/*
 * Asks the current scene for its clock on every call, keeping none.
 */
#include "engine/Time.h"

#include "engine/Scene.h"

namespace engine {

Clock& Time::clock() { return Scene::Current()->clock(); }

}  // namespace engine

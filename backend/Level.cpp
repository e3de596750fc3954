/*
 * Builds a level from its JSON members; whatever is missing or unreadable stays zero or empty.
 */
#include "backend/Level.h"

#include "backend/LenientJson.h"

Level Level::FromJson(const Json& json) {
    Level level;
    lenient::Read(json, "id", level.id);
    lenient::Read(json, "name", level.name);
    lenient::Read(json, "level", level.level);
    lenient::Read(json, "icon", level.icon);
    return level;
}

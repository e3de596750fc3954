#include "table/Draggable.h"

#include "engine/CloneMap.h"

void Draggable::RemapReferences(const engine::CloneMap& map) {
    // A copy made together with its container points at the copied container.
    previousParent_ = map.Get(previousParent_);
}

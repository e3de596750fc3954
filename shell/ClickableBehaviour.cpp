/*
 * Plays the click sound when a pointer release completes a tap on this object. The release handler
 * first tests the tap, then whether the control is interactable, and only then looks up the
 * scene's sound manager. AttachToControls adds the behaviour to a whole tree of controls.
 */
#include "shell/ClickableBehaviour.h"

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "shell/SoundManager.h"

void ClickableBehaviour::Awake() {
    if (!s) s = gameObject().GetComponent<engine::Selectable>();
}

void ClickableBehaviour::OnPointerUp(const engine::PointerEventData& eventData) {
    if (!IsTapOnThis(eventData)) return;
    // Without a selectable there is nothing to forbid the tap, so the sound plays.
    if (s && !s->IsInteractable()) return;
    if (SoundManager* sound = SoundManager::InScene(scene())) sound->PlayClickSound();
}

bool ClickableBehaviour::IsTapOnThis(const engine::PointerEventData& eventData) const {
    if (!eventData.eligibleForClick || eventData.dragging || !eventData.pointerEnter) return false;
    // The pointer is often over a child such as a label, so the walk climbs from the object under
    // it until it meets this transform or runs out of parents.
    for (const engine::Transform* t = &eventData.pointerEnter->transform(); t; t = t->parent())
        if (t == &transform()) return true;
    return false;
}

int ClickableBehaviour::AttachToControls(engine::GameObject& root) {
    int added = 0;
    for (engine::Selectable* control : root.GetComponentsInChildren<engine::Selectable>(true)) {
        engine::GameObject& object = control->gameObject();
        // Skipping objects that already have one makes repeated calls harmless: a second call on
        // an unchanged tree returns 0 and no control sounds twice.
        if (object.GetComponent<ClickableBehaviour>()) continue;
        object.AddComponent<ClickableBehaviour>();
        ++added;
    }
    return added;
}

void ClickableBehaviour::RemapReferences(const engine::CloneMap& map) {
    s = map.Get(s);
}

/*
 * Derives a card's shadow from its local depth, once on creation and then in each frame while the
 * card moves. SetOnMove changes the flag and the request for frame steps together, so Update is
 * not wanted for a resting card.
 */
#include "table/CardShadow.h"

#include <algorithm>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Shadow.h"
#include "table/Constants.h"

void CardShadow::Awake() {
    cardShadow = gameObject().GetComponent<engine::Shadow>();
    if (cardShadow == nullptr) cardShadow = gameObject().AddComponent<engine::Shadow>();
    minZDistance = Constants::DRAG_CARD_Z_DISTANCE;
    RefreshShadow();
    SetUpdateWanted(cardOnMove_);
}

void CardShadow::Update() {
    if (cardOnMove_) RefreshShadow();
}

void CardShadow::SetOnMove(bool onMove) {
    cardOnMove_ = onMove;
    SetUpdateWanted(onMove);
}

void CardShadow::RefreshShadow() {
    if (cardShadow == nullptr) return;
    const float z = std::clamp(transform().localPosition().z, minZDistance, maxZDistance);
    const float range = maxZDistance - minZDistance;
    // A resting card (depth at the top of the range) has t = 1.
    const float t = range != 0.0f ? std::clamp((z - minZDistance) / range, 0.0f, 1.0f) : 1.0f;
    // With depths -80 to 0, z = -40 gives t = 0.5, a distance of 30 - 23 x 0.5 = 18.5 and an alpha
    // of 0.15 + 0.35 x 0.5 = 0.325.
    const float distance = maxShadowDistance + (minShadowDistance - maxShadowDistance) * t;
    cardShadow->effectDistance = {distance, -distance};
    cardShadow->effectColor = {0, 0, 0, minShadowAlpha + (maxShadowAlpha - minShadowAlpha) * t};
}

void CardShadow::RemapReferences(const engine::CloneMap& map) {
    cardShadow = map.Get(cardShadow);
}

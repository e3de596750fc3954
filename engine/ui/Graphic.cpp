/*
 * Keeps a graphic's own alpha within 0..1 and multiplies it by the group alpha: 0.5 under a group
 * at 0.5 draws at 0.25.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Graphic::SetAlpha(float alpha) {
    color.a = std::clamp(alpha, 0.0f, 1.0f);
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

float Graphic::EffectiveAlpha() const {
    return std::clamp(color.a, 0.0f, 1.0f) * CanvasGroup::GroupAlpha(gameObject());
}

}  // namespace engine

/*
 * Keeps a number between two bounds and mirrors it in a fill rectangle. Writes of the value end in
 * Set, which clamps, stores, redraws and then notifies, so a listener already finds the new value
 * and fill in place. A touch runs the other way: its world point becomes a share of the fill area,
 * and SetNormalizedValue turns that share into a value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Image.h"

namespace engine {

void Slider::SetMinValue(float min) {
    min_ = min;
    Set(value_, true);
}

void Slider::SetMaxValue(float max) {
    max_ = max;
    Set(value_, true);
}

// The bounds may come in either order. With whole numbers, rounding could step past a fractional
// bound: in 0.6..3.7 the value 3.7 rounds to 4 and is brought back to 3. Without a whole number
// between the bounds, first exceeds last, a range std::clamp does not accept, so the value is just
// rounded.
float Slider::Clamped(float value) const {
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    const float v = std::clamp(value, lo, hi);
    if (!wholeNumbers) return v;
    const float first = std::ceil(lo);
    const float last = std::floor(hi);
    return first <= last ? std::clamp(std::round(v), first, last) : std::round(v);
}

void Slider::Set(float value, bool notify) {
    const float next = Clamped(value);
    const bool changed = next != value_;
    value_ = next;
    // Redrawn even for an unchanged value, because a moved bound changes its share: value 1 in
    // 0..1 fills the bar, and after SetMaxValue(2) half of it, with no notification.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

bool Slider::horizontal() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
}

bool Slider::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    if (!fillRect) return;
    const float t = normalizedValue();
    if (auto* image = fillRect->gameObject().GetComponent<Image>();
        image && image->type == Image::Type::Filled) {
        image->SetFillAmount(t);
        return;
    }
    // For t = 0.25 the fill spans 0..0.25 of its parent, or 0.75..1 when reversed; across the bar
    // it keeps the full 0..1.
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    float& low = horizontal() ? anchorMin.x : anchorMin.y;
    float& high = horizontal() ? anchorMax.x : anchorMax.y;
    if (reversed()) {
        low = 1 - t;
    } else {
        high = t;
    }
    fillRect->SetAnchors(anchorMin, anchorMax);
}

void Slider::SetValueFromPointer(Vector2 worldPoint) {
    // The fill moves within its parent, the fill area; without one, within the slider itself.
    const RectTransform* area = nullptr;
    if (fillRect && fillRect->transform().parent())
        area = fillRect->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!area) area = gameObject().GetComponent<RectTransform>();
    if (!area) return;
    const Vector3 local = area->transform().InverseTransformPoint(worldPoint);
    const Vector2 lo = area->localMin();
    const Vector2 size = area->size();
    const float extent = horizontal() ? size.x : size.y;
    if (extent == 0) return;
    // Measured from the area's low edge, not its origin: with lo.x = -100 and a width of 200,
    // local x 50 gives 0.75, or 0.25 when reversed.
    float t = horizontal() ? (local.x - lo.x) / extent : (local.y - lo.y) / extent;
    if (reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    if (IsInteractable()) SetValueFromPointer(eventData.worldPosition);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    if (IsInteractable()) SetValueFromPointer(eventData.worldPosition);
}

void Slider::RemapReferences(const CloneMap& map) {
    fillRect = map.Get(fillRect);
}

}  // namespace engine

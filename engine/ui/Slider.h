#pragma once

#include "engine/CallbackList.h"
#include "engine/Vector2.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue shown as a bar. The fill follows the value: a Filled
// Image on fillRect gets the fill amount, any other fill rectangle is stretched by its anchors
// across its parent (the fill area). While interactable, pressing or dragging along the bar sets
// the value at the finger.
class Slider : public Cloneable<Slider, Selectable>,
               public IPointerDownHandler,
               public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    RectTransform* fillRect = nullptr;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    // Runs with the new value whenever it changes (not for SetValueWithoutNotify).
    CallbackList<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    // Changing a bound keeps the value inside the bounds, notifying when that moves it.
    void SetMinValue(float min);
    void SetMaxValue(float max);
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value's place between the bounds, 0..1 (0 when the bounds are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Brings the fill in line with the value (after fillRect is set, for example).
    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    void Set(float value, bool notify);
    float Clamped(float value) const;
    void SetValueFromPointer(Vector2 worldPoint);
    bool horizontal() const;
    bool reversed() const;

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
};

}  // namespace engine

#pragma once

#include <functional>
#include <utility>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

// Arithmetic on the value types an animation can carry.
namespace tween_values {
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return Vector2::Lerp(a, b, t);
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return Vector3::Lerp(a, b, t);
}
inline Color Lerp(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
inline float Add(float a, float b) {
    return a + b;
}
inline Vector2 Add(Vector2 a, Vector2 b) {
    return a + b;
}
inline Vector3 Add(Vector3 a, Vector3 b) {
    return a + b;
}
inline Color Add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
}  // namespace tween_values

// Animates one value of type T (float, Vector2, Vector3, Color) from where it is when the
// tween begins to `end`, reading and writing it through the given callbacks.
template <typename T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    void Begin() override {
        start_ = getter_();
        if (relative()) end_ = tween_values::Add(start_, end_);
    }

    void Apply(float eased, float /*linear*/) override {
        if (eased >= 1) {
            setter_(end_);
        } else if (eased <= 0) {
            setter_(start_);
        } else {
            setter_(tween_values::Lerp(start_, end_, eased));
        }
    }

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
};

}  // namespace engine

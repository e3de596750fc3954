/*
 * Works out one scale and offset at construction and maps points between canvas and window with
 * them, flipping y.
 */
#include "engine/Letterbox.h"

#include <algorithm>

namespace engine {

Letterbox::Letterbox(Vector2 designSize, int windowWidth, int windowHeight)
    : designSize_(designSize),
      windowSize_(static_cast<float>(std::max(windowWidth, 0)),
                  static_cast<float>(std::max(windowHeight, 0))) {
    if (designSize_.x <= 0 || designSize_.y <= 0) return;
    scale_ = std::min(windowSize_.x / designSize_.x, windowSize_.y / designSize_.y);
    // A 100 x 50 canvas in a 400 x 100 window gets scale min(4, 2) = 2 and offset (100, 0), so
    // design point (0, 50) lands on window pixel (100, 0).
    offset_ = (windowSize_ - designSize_ * scale_) / 2;
}

Vector2 Letterbox::DesignToWindow(Vector2 design) const {
    return {offset_.x + design.x * scale_, offset_.y + (designSize_.y - design.y) * scale_};
}

Vector2 Letterbox::WindowToDesign(Vector2 window) const {
    if (scale_ <= 0) return {};
    return {(window.x - offset_.x) / scale_, designSize_.y - (window.y - offset_.y) / scale_};
}

Vector2 Letterbox::NormalizedToDesign(Vector2 normalized) const {
    return WindowToDesign({normalized.x * windowSize_.x, normalized.y * windowSize_.y});
}

}  // namespace engine

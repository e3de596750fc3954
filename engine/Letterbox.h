#pragma once

#include "engine/Vector2.h"

namespace engine {

// Fits the design canvas into a window of any size without distortion: the canvas is scaled by
// the largest factor that fits and centred, leaving bars on the two sides that are too long.
// Window pixels have their origin at the top left with y down; design points have theirs at the
// bottom left with y up.
class Letterbox {
public:
    Letterbox(Vector2 designSize, int windowWidth, int windowHeight);

    // Window pixels per design unit (0 for a window without area).
    float scale() const { return scale_; }
    // Window pixel of the canvas' top-left corner.
    Vector2 offset() const { return offset_; }
    // The canvas' size in window pixels.
    Vector2 viewportSize() const { return designSize_ * scale_; }
    Vector2 designSize() const { return designSize_; }

    Vector2 DesignToWindow(Vector2 design) const;
    // Points in the bars map to design points outside the canvas; a window without area maps
    // everything to the canvas' origin.
    Vector2 WindowToDesign(Vector2 window) const;
    // A touch reported as a fraction of the window (0..1 across, 0..1 down).
    Vector2 NormalizedToDesign(Vector2 normalized) const;

private:
    Vector2 designSize_;
    Vector2 windowSize_;
    float scale_ = 0;
    Vector2 offset_;
};

}  // namespace engine

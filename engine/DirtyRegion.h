#pragma once

#include <cstdint>
#include <vector>

#include "engine/PixelRect.h"

namespace engine {

// Which parts of a kept frame must be drawn again. A frame is a list of drawing steps, each
// known by a key (everything that decides its pixels) and the pixels it may touch. Compared
// with the previous frame's list, a step that came, went, changed or moved in the drawing order
// marks its pixels; everything else on screen is already right. A resting table thus redraws
// only its turn timer, and a card in flight only the strip it passes over.
class DirtyRegion {
public:
    struct Step {
        uint64_t key = 0;
        PixelRect bounds;
    };

    // Beyond this many separate rectangles they are drawn as the one holding them all.
    static constexpr size_t kMaxRects = 24;
    // When the marked area passes this share of the canvas, the whole canvas is redrawn: one
    // pass over the steps is cheaper then than many clipped ones.
    static constexpr double kWholeCanvasShare = 0.55;

    // The rectangles (inside `canvas`, not overlapping each other) to redraw for `steps`, in
    // drawing order; these become the previous frame. The first frame, one after Invalidate
    // and one on a canvas of another size are redrawn whole.
    std::vector<PixelRect> Update(const std::vector<Step>& steps, const PixelRect& canvas);
    // The kept frame is lost (a new target, another window size): redraw all next time.
    void Invalidate() { valid_ = false; }

    // Adds `rect` to `rects`, merging every rectangle it overlaps into one, so that no pixel is
    // drawn twice.
    static void Add(std::vector<PixelRect>& rects, PixelRect rect);

private:
    std::vector<Step> previous_;
    PixelRect canvas_;
    bool valid_ = false;
};

}  // namespace engine
